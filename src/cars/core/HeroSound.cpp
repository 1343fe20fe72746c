/*
 * Picks voice clips and animation states at random for the driver. A named entry in the method
 * table leads to a one-line wrapper, which hands its pool to PlayRandom, and that draws a clip and
 * passes it to the shared SoundsPlayer. The tap part draws a state name the same way, but its Play
 * lets the state through only from idle. The trigger part reacts to passing cars through a Sound
 * on its own object.
 */
#include "src/cars/core/HeroSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "src/shell/sounds/SoundsPlayer.h"

namespace cars::core {

// The empty check has to come first, because the drawn number is used directly as an index: a pool
// of 3 gives 0, 1 or 2, while an empty one has no valid index. A drawn slot without a clip, or a
// missing player, makes this call silent; no second draw follows.
void HeroSound::PlayRandom(const Pool& pool, float volume) {
    if (pool.empty()) return;
    SoundsPlayer* player = SoundsPlayer::instance.get();
    engine::AudioClip* clip = pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))].get();
    if (player && clip) player->PlaySoundOneShot(clip, volume);
}

const engine::MethodTable* HeroSound::methodTable() const {
    // Built once, on the first call, from a copy of the base table, so the entries of Sound stay
    // reachable beside these. Callers find a method by its string, so a renamed method must keep
    // its old string or the content must change with it.
    static const engine::MethodTable table = engine::MethodTable(Sound::methodTable())
                                                 .Add("PlayRandomNo", &HeroSound::PlayRandomNo)
                                                 .Add("PlayRandomLaught", &HeroSound::PlayRandomLaught)
                                                 .Add("PlayRandomJoy", &HeroSound::PlayRandomJoy)
                                                 .Add("PlayRandomCough", &HeroSound::PlayRandomCough)
                                                 .Add("PlayRandomSneeze", &HeroSound::PlayRandomSneeze)
                                                 .Add("PlayRandomWow", &HeroSound::PlayRandomWow)
                                                 .Add("PlayRandomStars", &HeroSound::PlayRandomStars)
                                                 .Add("PlayRandomLongJoy", &HeroSound::PlayRandomLongJoy)
                                                 .Add("PlayRandomScare", &HeroSound::PlayRandomScare)
                                                 .Add("PlayRandomFear", &HeroSound::PlayRandomFear)
                                                 .Add("PlayRandomWhistle", &HeroSound::PlayRandomWhistle)
                                                 .Add("PlayRandomYawn", &HeroSound::PlayRandomYawn)
                                                 .Add("PlayRandomTakeWing", &HeroSound::PlayRandomTakeWing)
                                                 .Add("PlayRandomJump", &HeroSound::PlayRandomJump)
                                                 .Add("PlayRandomCheerful", &HeroSound::PlayRandomCheerful)
                                                 .Add("PlayRandomHi", &HeroSound::PlayRandomHi)
                                                 .Add("PlayRandomGlasses", &HeroSound::PlayRandomGlasses)
                                                 .Add("PlayRandomOught", &HeroSound::PlayRandomOught);
    return &table;
}

void HeroTap::Awake() { _animator = GetComponent<engine::Animator>(); }

// Each call draws afresh, so the same state can come up twice running.
void HeroTap::PlayRandomAnimation(const std::vector<std::string>& animationNames) {
    if (animationNames.empty()) return;
    Play(animationNames[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(animationNames.size())))]);
}

void HeroTap::Play(const std::string& animationName) {
    engine::Animator* animator = _animator.get();
    // Without a controller there is no state to ask about, so this must precede the tag check.
    if (!animator || !animator->runtimeAnimatorController()) return;
    // A tap during a reaction is dropped, not queued, since that state lacks the idle tag.
    if (animator->GetCurrentAnimatorStateInfo(0).IsTag(idleAnimationTag)) animator->Play(animationName, 0);
}

const engine::MethodTable* HeroTap::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("PlayHeadAnimations", &HeroTap::PlayHeadAnimations)
                                                 .Add("PlayBodyAnimations", &HeroTap::PlayBodyAnimations);
    return &table;
}

void HeroJoySound::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    const float z = other->transform()->rotation().z;
    // Both bounds are exclusive: a z of exactly 0.2 already shouts.
    if (z > -0.2f && z < 0.2f) return;  // a nearly level car passes quietly
    if (Sound* voice = GetComponent<Sound>()) voice->PlaySoundClip(engine::Random::Range(0, 2));
}

} // namespace cars::core
