#pragma once
// A row of reward stars that appear one after another, each with its own sound, after a final
// sound that plays at once.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Animator.h"
#include "src/framework/audio/AudioManager.h"
#include "src/framework/core/ResettableComponent.h"

namespace Game::Shapes::UI::Components {

class StarsView : public Engine::Components::ResettableComponent {
public:
    std::vector<engine::Ref<engine::Animator>> _starAnimators;
    float _period = 0.5f;
    std::vector<engine::Ref<engine::AudioClip>> _starAudioClips;
    engine::Ref<engine::AudioClip> _finalSound;

    void ShowStars();
    void HideStars();
    // Null outside the list.
    engine::AudioClip* GetAudioClip(int theIndex) const;
    bool IsShowing() const { return mStarRoutine.running(); }

protected:
    void OnExpose() override;
    void OnDispose() override;

private:
    engine::Routine StarRoutine();

    engine::Ref<Engine::Audio::AudioManager> _audioManager;
    engine::RoutineHandle mStarRoutine;
};

} // namespace Game::Shapes::UI::Components
