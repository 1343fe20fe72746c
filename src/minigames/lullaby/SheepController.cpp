/*
 * Drives one sheep through repeated laps: `MoveSheep` pops it in and calls `StartWalk`, whose path
 * ends in `ShowSheep`, which starts the next lap. Three stored tweens carry the loop, so both a
 * new `MoveSheep` and `ResetSheep` kill them first. A tap only hides the sheep; the walk goes on
 * underneath and the next lap brings it back.
 */
#include "src/minigames/lullaby/SheepController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/minigames/drag/PoolObject.h"
#include "src/minigames/lullaby/LullabyTutorial.h"

void SheepController::TakeParts() {
    // `Awake`, `Start`, `MoveSheep` and `ResetSheep` all come here, so the parts are ready
    // whichever runs first, and are collected once.
    if (_partsTaken) return;
    _partsTaken = true;
    _audioTap = gameObject()->GetComponent<engine::AudioSource>();
    _animator = gameObject()->GetComponent<engine::Animator>();
    _collider2D = gameObject()->GetComponent<engine::Collider2D>();
    _spriteRenderers.clear();
    for (auto* sprite : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(true)) _spriteRenderers.emplace_back(sprite);
    // Sheep start out invisible until their first walk fades them in.
    for (auto& sprite : _spriteRenderers) sprite->color.a = _transperent;
}

float SheepController::alpha() const {
    // The first sprite still alive speaks for the whole sheep, since they are faded together; with
    // none left the result is 0.
    for (auto& sprite : _spriteRenderers)
        if (sprite) return sprite->color.a;
    return 0;
}

void SheepController::SwitchSheep(float alpha, float duration) {
    for (auto& ref : _spriteRenderers) {
        engine::SpriteRenderer* sprite = ref.get();
        if (!sprite) continue;
        engine::tween::To<float>(
            sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, alpha, duration);
    }
}

void SheepController::MoveSheep(const std::vector<engine::Vector3>& paths, float delay, float duration) {
    TakeParts();
    _moveSheep.Kill();
    _popIn.Kill();
    _resetTween.Kill();
    _paths = paths;
    _timeMove = duration;
    _isPressed = false;
    // An empty path leaves the sheep stopped, as the old tweens are already killed.
    if (paths.empty()) return;
    // Each lap restarts from this point, so the sheep must stand at its rest position when this is
    // called.
    _startLocal = transform()->localPosition();
    if (engine::Animator* animator = _animator.get()) {
        animator->SetEnabled(true);
        // A random starting phase keeps the sheep from stepping in unison.
        animator->Play(0, 0, engine::Random::Range(0.0f, 1.0f));
    }
    // The sheep pops in after its delay and walks from the moment it starts growing.
    _popIn = engine::tween::Scale(transform(), 1.0f, kPopIn)
                 .SetEase(engine::Ease::OutSine)
                 .SetDelay(delay)
                 .OnStart(this, [this] { StartWalk(true); });
}

void SheepController::StartWalk(bool firstLap) {
    transform()->SetLocalPosition(_startLocal);
    _moveSheep = engine::tween::LocalPath(transform(), _paths, _timeMove)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete(this, &SheepController::ShowSheep);
    if (firstLap) {
        if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
        SwitchSheep(_visible, kFade);
    }
    // The fade-out is timed to end with the walk: a 4 s lap starts fading at 3.5 s. A lap shorter
    // than the fade starts it at once.
    _resetTween = engine::tween::DelayedCall(this, std::max(0.0f, _timeMove - kFade), [this] { SwitchSheep(_transperent, kFade); },
                                             false);
}

void SheepController::ShowSheep() {
    _isPressed = false;
    transform()->SetLocalScale(_smallerState);
    SwitchSheep(_visible, kFade);
    _popIn = engine::tween::Scale(transform(), 1.0f, kPopIn).OnComplete(this, [this] {
        // On later laps the sheep can be tapped only once it has grown to full size.
        if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(true);
    });
    StartWalk(false);
}

void SheepController::PressSheep() {
    if (_isPressed) return;
    // Taken once, so the cloud and the light appear at the same spot.
    engine::Vector3 at = transform()->position();
    // The menu's tile has no effect pools and no tutorial.
    if (!isMenu) {
        PoolObject::Spawn("cloud", at);
        PoolObject::Spawn("light", at);
    }
    // Stays off until a later lap's pop-in ends, so a hidden sheep takes no taps.
    if (engine::Collider2D* c = _collider2D.get()) c->SetEnabled(false);
    if (engine::AudioSource* tap = _audioTap.get()) tap->Play();
    engine::Transform* t = transform();
    engine::tween::NewSequence()
        .Append(engine::tween::Scale(t, _smallerState, 0.5f).SetEase(engine::Ease::OutSine))
        .Append(engine::tween::Scale(t, 1.0f, 0.3f));
    SwitchSheep(_transperent, kFade);
    if (!isMenu)
        if (LullabyTutorial* tutorial = LullabyTutorial::instance.get()) {
            tutorial->isPassSheep = true;
            tutorial->TutorialPass();
        }
    _isPressed = true;
}

void SheepController::ResetSheep() {
    TakeParts();
    if (isMenu) engine::tween::KillTweensOf(transform());
    // Stopped before the sprites are hidden, or the next lap would fade them in again.
    _moveSheep.Kill();
    _popIn.Kill();
    _resetTween.Kill();
    _isPressed = false;
    if (engine::Animator* animator = _animator.get()) animator->SetEnabled(false);
    for (auto& sprite : _spriteRenderers)
        if (sprite) sprite->color.a = 0;
}
