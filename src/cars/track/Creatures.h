#pragma once
// Creatures by the road: a penguin knocked into the air by the car, and animals and pigeons
// that play their animation when the car passes or the child taps them.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Sound;

namespace engine {
class Animator;
class CapsuleCollider2D;
class ParticleSystem;
class Rigidbody2D;
} // namespace engine

namespace cars::track {

class Penguin : public engine::Behaviour {
public:
    static constexpr int kKnockLayer = 8;
    static constexpr float kFallenY = -100;
    static constexpr int kFlyingSortingOrder = -15;

    engine::Vector2 forceOnCollision{30, 15};
    float rotateAngle = 40;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::Rigidbody2D> _rigidbody;
    engine::Ref<engine::CapsuleCollider2D> _capsule;
    engine::Ref<engine::Animator> _animator;
    bool _isAnimate = false;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void PenguinFly();
};

class PlayAnimation : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnDisable() override;
    void FixedUpdate() override;
    void AnimalTap();
    engine::Vector3 GetMousePoint(engine::Vector3* direction = nullptr) const;
};

} // namespace cars::track
