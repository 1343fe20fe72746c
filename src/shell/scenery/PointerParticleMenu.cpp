/*
 * Tracks the first touch: moves this object under the finger, plays one particle system from the
 * touch's start to its end, and another if it lifts within 0.1 seconds.
 */
#include "src/shell/scenery/PointerParticleMenu.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Game::Menu {

void PointerParticleMenu::MoveTo(engine::Vector2 screen) {
    engine::Camera* cam = targetCamera.get();
    if (!cam) return;
    engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    transform()->SetPosition({world.x, world.y, 0});
}

void PointerParticleMenu::Update() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        // Moved before playing, so the first particles do not appear where the last touch ended.
        MoveTo(touch.position);
        if (engine::ParticleSystem* p = followParticle.get()) p->Play();
    }
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
        // Tested before the reset below, which starts the count for the next touch.
        if (_timeUpMouse <= 0.1f)
            if (engine::ParticleSystem* p = pressParticle.get()) p->Play();
        if (engine::ParticleSystem* p = followParticle.get()) p->Stop();
        _timeUpMouse = 0;
    }
    _timeUpMouse += engine::Time::deltaTime();
    MoveTo(touch.position);
}

} // namespace Game::Menu
