/*
 * Plays the stars' appearance as one coroutine held in mStarRoutine. Showing, hiding and disposing
 * each stop it first, so two runs do not overlap.
 */
#include "src/shapes/ui/components/StarsView.h"

#include "engine/core/GameObject.h"
#include "src/framework/core/IoC.h"

namespace Game::Shapes::UI::Components {

void StarsView::OnExpose() {
    Engine::Audio::AudioManager* sfx = nullptr;
    Engine::Common::IoC::TryResolve(sfx, "Sfx");
    _audioManager = engine::Ref<Engine::Audio::AudioManager>(sfx);
    HideStars();
}

void StarsView::OnDispose() {
    StopCoroutine(mStarRoutine);
    _audioManager.Reset();
}

void StarsView::HideStars() {
    StopCoroutine(mStarRoutine);
    mStarRoutine = {};
    for (const auto& animator : _starAnimators)
        if (animator) animator->Play("Idle");
}

void StarsView::ShowStars() {
    StopCoroutine(mStarRoutine);
    // An inactive object starts no routine, yet the final sound below still plays.
    if (gameObject() && gameObject()->activeInHierarchy()) mStarRoutine = StartCoroutine(StarRoutine());
    if (_audioManager && _finalSound) _audioManager->Play(_finalSound.get());
}

engine::AudioClip* StarsView::GetAudioClip(int theIndex) const {
    if (theIndex < 0 || theIndex >= static_cast<int>(_starAudioClips.size())) return nullptr;
    return _starAudioClips[static_cast<std::size_t>(theIndex)].get();
}

engine::Routine StarsView::StarRoutine() {
    for (std::size_t i = 0; i < _starAnimators.size(); ++i) {
        if (engine::Animator* animator = _starAnimators[i].get()) animator->Play("Appearance");
        // The clip list may be shorter than the star list; a star without a clip appears silently.
        engine::AudioClip* clip = GetAudioClip(static_cast<int>(i));
        if (clip && _audioManager) _audioManager->Play(clip);
        // The wait also follows the last star, so three stars at 0.5 seconds keep the routine
        // going for about 1.5 seconds.
        co_yield engine::WaitForSeconds(_period);
    }
}

} // namespace Game::Shapes::UI::Components
