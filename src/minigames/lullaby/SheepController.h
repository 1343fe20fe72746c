#pragma once
// One sheep of the lullaby: pops in after a delay, walks the path lap after lap (fading out at the
// end of each), and puffs into a cloud when tapped.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

class SheepController : public engine::Behaviour {
public:
    static constexpr float kFade = 0.5f;
    static constexpr float kPopIn = 0.6f;

    bool isMenu = false;

    void Awake() override { TakeParts(); }
    void Start() override { TakeParts(); }

    void MoveSheep(const std::vector<engine::Vector3>& paths, float delay, float duration);
    void ShowSheep();
    void PressSheep();
    void ResetSheep();
    void SwitchSheep(float alpha, float duration);

    bool pressed() const { return _isPressed; }
    float alpha() const;

private:
    void TakeParts();
    void StartWalk(bool firstLap);

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audioTap;
    std::vector<engine::Ref<engine::SpriteRenderer>> _spriteRenderers;
    float _transperent = 0;
    float _visible = 1;
    engine::Vector3 _smallerState{0.1f, 0.1f, 0.1f};
    engine::Ref<engine::Collider2D> _collider2D;
    std::vector<engine::Vector3> _paths;
    engine::Vector3 _startLocal;
    engine::Tween _moveSheep;
    engine::Tween _popIn;
    engine::Tween _resetTween;
    bool _isPressed = false;
    bool _partsTaken = false;
    float _timeMove = 1;
};
