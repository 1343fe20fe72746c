#pragma once
// A siren on the car: on a track it sounds now and then (first after 5 s, then every `loopTime`),
// and it falls silent in the garage and from the finish line on.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace cars::accessories {

class SireneController : public engine::Behaviour {
public:
    static constexpr float kFirstSound = 5;

    engine::Ref<engine::AudioClip> sirenSound;
    float loopTime = 15;
    float volume = 1;
    engine::Ref<engine::AudioSource> _audioSireneSource;

    void Start() override;
    void OnDestroy() override;

    void EnableSound();
    void DisableSound();
    void SoundOut();

    const engine::MethodTable* methodTable() const override;

private:
    bool started_ = false;
};

} // namespace cars::accessories
