/*
 * Gives a star endless idle tweens until the car touches it, then a burst and removal. Awake
 * records the resting pose, which ResetAnimation restores on disable. The idle tweens never end by
 * themselves, so KillIdle must stop them before anything else sets the pose or scale. _isCatched
 * makes the catch happen once and keeps the idle from starting again.
 */
#include "src/cars/track/StarOnRoad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/cars/track/RaceGate.h"
#include "src/shell/sounds/Sound.h"

namespace cars::track {

void StarOnRoad::Awake() {
    _defaultPosition = transform()->localPosition();
    if (const engine::GameObject* picture = star.get()) {
        _defaultRotation = picture->transform()->localEulerAngles();
        _defaultScale = picture->transform()->localScale();
        _scaleValue = _defaultScale.x;
    }
    _isCatched = false;
    _time = engine::Random::Range(0.7f, 1.0f);
    // Picks at random which side the sway begins on: 10 or -10 degrees.
    _rotateDelta = engine::Random::Range(-0.1f, 0.1f) > 0 ? 10.0f : -10.0f;
    _soundPlayer = GetComponent<Sound>();
}

void StarOnRoad::OnEnable() { RotateAnimation(); }

void StarOnRoad::OnDisable() { ResetAnimation(); }

void StarOnRoad::RotateAnimation() {
    engine::GameObject* picture = star.get();
    if (!picture || _isCatched) return;
    engine::Transform* view = picture->transform();
    using engine::Ease;
    using engine::LoopType;
    // The sway runs between this angle and its negative, so the view must start at one end: from
    // 10 to -10 and back.
    view->SetEulerAngles({0, 0, _rotateDelta});
    // The bob moves the root while sway and pulse act on the picture, which is why KillIdle clears
    // both transforms.
    if (canMove)
        engine::tween::MoveY(transform(), view->position().y + 1, 3 * _time).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    engine::tween::LocalRotate(view, {0, 0, -_rotateDelta}, _time).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    // From a stored scale of 1 the pulse grows x and y to 1.3 and back.
    engine::tween::Scale(view, {_scaleValue + 0.3f, _scaleValue + 0.3f, _scaleValue}, 2 * _time)
        .SetLoops(-1, LoopType::Yoyo)
        .SetEase(Ease::InOutSine);
}

void StarOnRoad::KillIdle() {
    if (engine::GameObject* picture = star.get()) engine::tween::KillTweensOf(picture->transform());
    engine::tween::KillTweensOf(transform());
}

void StarOnRoad::ResetAnimation() {
    KillIdle();
    transform()->SetLocalPosition(_defaultPosition);
    if (engine::GameObject* picture = star.get()) {
        picture->transform()->SetLocalScale(_defaultScale);
        picture->transform()->SetLocalEulerAngles(_defaultRotation);
    }
}

void StarOnRoad::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!PropsLive()) return;
    if (other && other->gameObject()->CompareTag("Car")) InteractionAnimation();
}

void StarOnRoad::InteractionAnimation() {
    if (_isCatched) return;
    if (Sound* sound = _soundPlayer.get()) sound->PlaySound();
    KillIdle();
    _isCatched = true;
    if (engine::ParticleSystem* burst = particle.get()) burst->Play();
    if (engine::GameObject* picture = star.get()) {
        const engine::Vector3 s = picture->transform()->localScale();
        // The callback rechecks this reference, as the picture may be gone when the tween ends.
        engine::Ref<engine::GameObject> held(picture);
        engine::tween::Scale(picture->transform(), {s.x + 0.7f, s.y + 0.7f, s.z}, 0.2f)
            .SetEase(engine::Ease::InSine)
            .OnComplete(this, [held] {
                if (engine::GameObject* p = held.get()) p->SetActive(false);
            });
    }
    // The picture is hidden after 0.2 s, but the object stays for 3 s, leaving time for the burst
    // and the sound.
    engine::tween::DelayedCall(this, kGoneAfterSeconds, [this] { engine::Object::Destroy(gameObject()); }, true);
}

} // namespace cars::track
