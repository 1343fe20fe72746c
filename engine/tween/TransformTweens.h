#pragma once
// Tween kinds of a transform. The transform is the tween's target (held weakly), so
// KillTweensOf(transform) or of its game object ends them.

#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTypes.h"

namespace engine {
class Transform;
}

namespace engine::tween {

// World position.
Tween Move(Transform* transform, Vector3 end, float duration);
Tween MoveX(Transform* transform, float x, float duration);
Tween MoveY(Transform* transform, float y, float duration);
// Local position.
Tween LocalMove(Transform* transform, Vector3 end, float duration);
Tween LocalMoveX(Transform* transform, float x, float duration);
Tween LocalMoveY(Transform* transform, float y, float duration);
// Local scale.
Tween Scale(Transform* transform, Vector3 end, float duration);
Tween Scale(Transform* transform, float uniform, float duration);
Tween ScaleX(Transform* transform, float x, float duration);
Tween ScaleY(Transform* transform, float y, float duration);
// To Euler angles in degrees (world or local). Relative: the angles are added to the start.
// Spin a local z forever: LocalRotate(t, {0, 0, 360}, 2, RotateMode::FastBeyond360)
//                            .SetRelative().SetLoops(-1).SetEase(Ease::Linear)
Tween Rotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform* transform, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// World position to `end` in `numJumps` hops of height `power` (over the straight line).
Tween Jump(Transform* transform, Vector3 end, float power, int numJumps, float duration);
// Shakes the world position in the xy plane about where it was and ends there. `vibrato`
// shakes per second; `randomness` in degrees (0: back and forth on one line); `fadeOut`
// shrinks the shakes to nothing. Linear unless another ease is set.
Tween ShakePosition(Transform* transform, float duration, float strength = 1.0f, int vibrato = 10,
                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// Local position along a Catmull-Rom curve from where it is through `points`, at constant
// speed. `orientToPath` turns it about z to face along the path (side-scroller 2D).
Tween LocalPath(Transform* transform, std::vector<Vector3> points, float duration,
                PathType type = PathType::CatmullRom, PathMode mode = PathMode::Sidescroller2D,
                int resolution = 10, bool orientToPath = false);

} // namespace engine::tween
