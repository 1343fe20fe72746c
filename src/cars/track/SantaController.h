#pragma once
// Santa on the winter track. A fast car wakes him; he joins it at its follow point and stays
// there until 12 s have passed or the car is no longer fast, and then leaves it behind, flying
// at his own speed. A tap or the car's touch plays one of his two tap
// animations; one of them speeds him up. Only one Santa follows at a time.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
} // namespace engine

namespace cars::track {

class SantaController : public engine::Behaviour {
public:
    static constexpr float kFollowSpeed = 5;      // car x speed above which he keeps following
    static constexpr float kMaxFollowTime = 12;   // seconds
    static constexpr float kFlyOffTime = 3;       // seconds

    float speed = 0;
    float maxSpeed = 20;
    float _multiplier = 1;
    float _minSpeed = 0;
    float _beginHeight = 0;
    int _randomValue = 0;
    bool _isPlayOnTap = false;
    bool _accelerate = false;
    engine::Vector2 _moveTarget;

    static int Tap();
    static int Id();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    void EnableSanta();
    void MoveOnTapFast();
    void Slow();
    void DisablePlay();
    void PlayRandomAnim();
    void StopFollow();

    bool IsFollowing() const { return _following; }
    bool IsFlyingOnHisOwn() const { return _moveSanta.running(); }

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine MoveToPlayer();
    engine::Routine SwitchAnimation();
    engine::Routine MoveSanta();
    static float CarSpeedX();

    engine::Ref<engine::Animator> _santaAnimator;
    engine::RoutineHandle _followPlayer, _switchAnim, _moveSanta;
    // Set while a follow runs: the stop acts once per follow, so the finish does not send a
    // Santa off again or free a follow point that another Santa holds.
    bool _following = false;
};

} // namespace cars::track
