#pragma once
// Sounds called by animation events: one-shots of its own clips on its own source.

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class PlaySound : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::AudioClip>> MenuSoundClip;
    engine::Ref<engine::AudioSource> _menuAudioSource;

    void Awake() override { _menuAudioSource = GetComponent<engine::AudioSource>(); }
    void PlayMenuSound(int id);

    const engine::MethodTable* methodTable() const override;
};

class VornelExtensions {
public:
    // Plays `audioClip` on the first source of the component's object that is not playing, or
    // on a new one when all are busy; null when there is no clip.
    static engine::AudioSource* PlaySound(engine::Component* component, engine::AudioClip* audioClip, float volume);
};
