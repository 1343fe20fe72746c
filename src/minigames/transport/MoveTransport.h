/*
 * Declares a vehicle with its authored route and the two tweens that drive it, one for leaving the
 * screen and one for the endless crossing.
 */
#pragma once
// A vehicle that drives off the screen once placed and then crosses it again and again.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

class MoveTransport : public engine::Behaviour {
public:
    enum class TypeTransport { Air = 0, Water = 1 };
    enum class DirectionMove { Left = 0, Right = 1 };

    TypeTransport typeTransport = TypeTransport::Air;
    DirectionMove directionMove = DirectionMove::Right;
    // Seconds for a crossing before the random extra; the first drive subtracts the distance from
    // the centre.
    float durationMove = 6.0f;
    // The part that bobs on water, apart from the transform that drives.
    engine::Ref<engine::Transform> point;
    engine::Ref<engine::GameObject> wave;
    float maxRandomDuration = 2.0f;
    // Distance past the screen border at which a vehicle turns over to its next crossing.
    float _offsetScreen = 5.0f;

    void TweenMoveTransport();
    void LoopTween();
    void PasteToWater();
    void StopTween();
    void DisableWave();

    bool driving() const { return _moveTween.IsPlaying() || _loopTweenMove.IsPlaying(); }

private:
    float _screenWidth = 0;
    // -1 for left and 1 for right, set by TweenMoveTransport before LoopTween reads it.
    float _direction = 1;
    engine::Tween _moveTween;
    engine::Tween _loopTweenMove;
};
