#pragma once
// A loose object on the track: flies off when the car hits it, can let the car through after
// the first hit, and disappears once it has fallen off the world.

#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
}

namespace cars::core {
class CarWheel;
}

namespace cars::track {

class CollisionObject : public engine::Behaviour {
public:
    static constexpr float kFallenY = -50;
    static constexpr float kFallCheckSeconds = 3;

    bool disableCollisionCarOnCollide = false;
    bool addForceOnCollide = false;
    engine::CallbackList<> onCollision;
    bool _haveSound = false;
    bool _isPlayedSound = false;
    engine::Ref<engine::Collider2D> _objectCollider;
    int _targetLayer = -1;
    engine::Ref<core::CarWheel> _carWheel;
    engine::Ref<engine::AudioSource> _sound;
    engine::Ref<engine::Rigidbody2D> _objectRigidbody;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    void Init();
    void DisableCollision();
    engine::Routine DestroyOnFall();
};

} // namespace cars::track
