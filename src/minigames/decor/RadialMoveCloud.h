#pragma once
// A cloud that swings on an arc: its pivot turns about z to 40 degrees, jumps back and swings again.

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

class RadialMoveCloud : public engine::Behaviour {
public:
    static constexpr float DefaultRotateDuration = 120.0f;
    static constexpr float TargetRotateAngle = 40.0f;

    float speed = 1.0f;

    void Start() override;
    void StartRotate(float duration);
    float GetRemainingRotateAngle();
    void ResetAngleAndRestart();
    float GetRotateDuration();
    static bool AngleIsInRightRange(float angle) { return angle >= 0 && angle <= TargetRotateAngle; }

private:
    engine::Tween _moveTween;
};
