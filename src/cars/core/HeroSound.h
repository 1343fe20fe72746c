#pragma once
// The driver's voice and two small companions of the driver placed by the content.
// `HeroSound` keeps eighteen pools of clips and plays one clip of a pool at random through the
// scene's sound player (animation events of the driver call most of them). `HeroTap` plays a random
// state of a list, only while the driver idles. `HeroJoySound` shouts when a tilted car passes.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "src/shell/sounds/Sound.h"

namespace engine {
class Animator;
}

namespace cars::core {

class HeroSound : public Sound {
public:
    using Pool = std::vector<engine::Ref<engine::AudioClip>>;
    Pool no, laught, joy, cough, sneeze, wow, stars, longJoy, scare, fear, whistle, yawn, takeWing, jump, cheerful, hi,
        glasses, ought;

    void PlayRandomNo() { PlayRandom(no); }
    // Laughter is loud in the clips; it plays at half volume.
    void PlayRandomLaught() { PlayRandom(laught, 0.5f); }
    void PlayRandomJoy() { PlayRandom(joy); }
    void PlayRandomCough() { PlayRandom(cough); }
    void PlayRandomSneeze() { PlayRandom(sneeze); }
    void PlayRandomWow() { PlayRandom(wow); }
    void PlayRandomStars() { PlayRandom(stars); }
    void PlayRandomLongJoy() { PlayRandom(longJoy); }
    void PlayRandomScare() { PlayRandom(scare); }
    void PlayRandomFear() { PlayRandom(fear); }
    void PlayRandomWhistle() { PlayRandom(whistle); }
    void PlayRandomYawn() { PlayRandom(yawn); }
    void PlayRandomTakeWing() { PlayRandom(takeWing); }
    void PlayRandomJump() { PlayRandom(jump); }
    void PlayRandomCheerful() { PlayRandom(cheerful); }
    void PlayRandomHi() { PlayRandom(hi); }
    void PlayRandomGlasses() { PlayRandom(glasses); }
    void PlayRandomOught() { PlayRandom(ought); }

    // One clip of `pool` at random, once, through the shared player; an empty pool stays silent.
    static void PlayRandom(const Pool& pool, float volume = 1.0f);

    const engine::MethodTable* methodTable() const override;
};

class HeroTap : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;
    std::string idleAnimationTag = "Idle";
    std::vector<std::string> headAnimations;
    std::vector<std::string> bodyAnimations;

    void Awake() override;
    void PlayHeadAnimations() { PlayRandomAnimation(headAnimations); }
    void PlayBodyAnimations() { PlayRandomAnimation(bodyAnimations); }
    void PlayRandomAnimation(const std::vector<std::string>& animationNames);
    // Plays `animationName` only while the current state of layer 0 carries the idle tag.
    void Play(const std::string& animationName);

    const engine::MethodTable* methodTable() const override;
};

class HeroJoySound : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace cars::core
