/*
 * Drives a vehicle in two stages: TweenMoveTransport takes it from where it stands to beyond the
 * edge, then LoopTween repeats the full crossing without end. Water vehicles also show their wave
 * and bob once at the start.
 */
#include "src/minigames/transport/MoveTransport.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/drag/DragController.h"

void MoveTransport::TweenMoveTransport() {
    _screenWidth = DragController::cameraBorder.x;
    _direction = directionMove == DirectionMove::Left ? -1.0f : 1.0f;
    if (typeTransport == TypeTransport::Water) PasteToWater();
    // Ends earlier movement, so that a second call does not leave two tweens pulling on one
    // vehicle.
    _loopTweenMove.Kill();
    _moveTween.Kill();
    // A vehicle nearer the edge needs less time; one already past it loops at once.
    const float duration = std::max(0.0f, durationMove - std::fabs(transform()->position().x));
    // With durationMove 6, a vehicle at x 2 drives for 4 seconds and one at x -7 for 0.
    _moveTween = engine::tween::LocalMoveX(transform(), (_screenWidth + _offsetScreen) * _direction, duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(this, &MoveTransport::LoopTween);
}

void MoveTransport::LoopTween() {
    engine::Vector3 p = transform()->position();
    // Starts beyond the opposite edge: with a border of 9 and the offset of 5, a vehicle going
    // right runs from -14 to 14.
    transform()->SetPosition({-_direction * (_screenWidth + _offsetScreen), p.y, 0});
    // Drawn once for each vehicle and kept for all its rounds, between 6 and 8 seconds by default,
    // so vehicles drift apart.
    const float duration = engine::Random::Range(durationMove, durationMove + maxRandomDuration);
    _loopTweenMove = engine::tween::LocalMoveX(transform(), (_screenWidth + _offsetScreen) * _direction, duration)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart);
}

// The wave shows even when no point is set; only the bobbing needs one.
void MoveTransport::PasteToWater() {
    if (engine::GameObject* w = wave.get()) w->SetActive(true);
    engine::Transform* bob = point.get();
    if (!bob) return;
    bob->SetLocalPosition({0, 0, 0});
    engine::tween::NewSequence()
        .Append(engine::tween::LocalMoveY(bob, -0.3f, 0.5f))
        .Append(engine::tween::LocalMoveY(bob, 0.0f, 0.5f))
        .Append(engine::tween::LocalMoveY(bob, -0.1f, 0.5f))
        .SetEase(engine::Ease::OutQuart);
}

void MoveTransport::StopTween() {
    _moveTween.Pause();
    _loopTweenMove.Pause();
}

void MoveTransport::DisableWave() {
    if (typeTransport != TypeTransport::Water) return;
    if (engine::GameObject* w = wave.get()) w->SetActive(false);
}
