/*
 * Runs an endless chain of linear rotations: each tween's completion resets the angle and starts
 * the next one. The duration is derived from the angle still to go, so a cloud placed partway
 * along the arc turns at the same pace as one starting from 0.
 */
#include "src/minigames/decor/RadialMoveCloud.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void RadialMoveCloud::Start() { StartRotate(GetRotateDuration()); }

float RadialMoveCloud::GetRotateDuration() {
    const float pace = speed > 0 ? speed : 1.0f;
    // At speed 1 and angle 10, 30 degrees remain: 30 * 120 / 40 = 90 seconds; speed 2 halves that
    // to 45.
    return GetRemainingRotateAngle() * DefaultRotateDuration / TargetRotateAngle / pace;
}

float RadialMoveCloud::GetRemainingRotateAngle() {
    const float a = transform()->localEulerAngles().z;
    if (AngleIsInRightRange(a)) return TargetRotateAngle - a;
    // An angle outside 0..40 is snapped to 0 here, so this getter can move the cloud.
    transform()->SetLocalEulerAngles({0, 0, 0});
    return TargetRotateAngle;
}

void RadialMoveCloud::StartRotate(float duration) {
    _moveTween = engine::tween::LocalRotate(transform(), {0, 0, TargetRotateAngle}, duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(this, &RadialMoveCloud::ResetAngleAndRestart);
}

void RadialMoveCloud::ResetAngleAndRestart() {
    _moveTween.Kill();
    // Must precede the new measurement: at 40 the remaining angle, and so the duration, would be
    // 0.
    transform()->SetLocalEulerAngles({0, 0, 0});
    StartRotate(GetRotateDuration());
}
