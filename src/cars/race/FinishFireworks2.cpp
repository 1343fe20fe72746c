/*
 * Drives the effects of the finish and passes two events on to EndOfRace. The rockets at the line
 * run from a flag that the car's contact sets and the physics step polls, while the other
 * fireworks are plain objects waiting to be activated. The photo event and the end-point contact
 * both go through `EndOfRace::instance` and do nothing when it is unset.
 */
#include "src/cars/race/FinishFireworks2.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "src/cars/race/EndOfRace.h"

namespace cars::race {

void FinishFirework::Start() {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    audioSource = source;
}

void FinishFirework::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other && other->CompareTag("Car")) isStarted = true;
}

void FinishFirework::FixedUpdate() {
    if (!isStarted) return;
    for (const auto& ref : particles) {
        engine::ParticleSystem* rocket = ref.get();
        if (!rocket || rocket->isPlaying()) continue;
        rocket->Play();
        // Without clips the rockets still fly, just silently; the check also keeps the index below
        // valid.
        if (clips.empty()) continue;
        // The integer range excludes its upper end, so three clips give an index from 0 to 2.
        engine::AudioClip* bang = clips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))].get();
        if (engine::AudioSource* source = audioSource.get(); source && bang)
            source->PlayOneShot(bang, engine::Random::Range(0.6f, 1.0f));
    }
}

void FinishFireworks2::Awake() {
    // The first live instance keeps the role; later ones do not replace it.
    if (!instance) instance = this;
}

void FinishFireworks2::StartFireWorks() {
    for (const auto& firework : partciles)
        if (engine::GameObject* go = firework.get()) go->SetActive(true);
}

void TakePhoto::TakeHeroPhoto() {
    if (EndOfRace* finish = EndOfRace::instance.get()) finish->MakePhoto();
}

const engine::MethodTable* TakePhoto::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("TakeHeroPhoto", &TakePhoto::TakeHeroPhoto);
    return &table;
}

void FinishEndPoint::OnTriggerEnter2D(engine::Collider2D* other) {
    if (reached_ || !other || !other->CompareTag("Car")) return;
    EndOfRace* finish = EndOfRace::instance.get();
    // Checked before `reached_` is set, so a contact that comes before the finish line was crossed
    // is not used up and a later one still counts.
    if (!finish || !finish->_isFinished) return;
    reached_ = true;
    finish->EndPointReached();
}

} // namespace cars::race
