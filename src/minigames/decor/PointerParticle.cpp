/*
 * Turns the phases of touch 0 into effects, once per frame. A new touch moves the object and
 * starts the trail and particles, a continuing one keeps moving it while the time adds up, and an
 * ended one stops both and compares that time with the tap limit.
 */
#include "src/minigames/decor/PointerParticle.h"

#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "src/minigames/drag/DragController.h"

void PointerParticle::Update() {
    if (engine::Input::touchCount() <= 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    auto follow = [this] {
        engine::Vector2 p = DragController::GetTouchWorldPosition(0);
        transform()->SetPosition({p.x, p.y, transform()->position().z});
    };
    if (touch.phase == engine::TouchPhase::Began) {
        // The object moves before the trail is cleared and switched on, so no streak is drawn from
        // the place of the previous touch.
        follow();
        if (engine::TrailRenderer* trail = trailRenderer.get()) {
            trail->Clear();
            trail->emitting = true;
        }
        if (engine::ParticleSystem* p = followParticle.get()) p->Play();
    }
    if (touch.phase == engine::TouchPhase::Ended) {
        if (_timeUpMouse <= kTapTime)
            if (engine::ParticleSystem* p = pressParticle.get()) p->Play();
        if (engine::TrailRenderer* trail = trailRenderer.get()) trail->emitting = false;
        if (engine::ParticleSystem* p = followParticle.get()) p->Stop();
        _timeUpMouse = 0;
    }
    _timeUpMouse += engine::Time::deltaTime();
    follow();
}
