#pragma once
// Fireworks of the finish. `FinishFirework` at the finish line relaunches each of its rockets
// as soon as it has stopped, with a random bang, once the car has passed. `FinishFireworks2`
// switches its firework objects on when the finish sequence asks. `TakePhoto` relays the
// driver's finish animation event to the finish.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace cars::race {

class FinishFirework : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    std::vector<engine::Ref<engine::AudioClip>> clips;
    bool isStarted = false;
    engine::Ref<engine::AudioSource> audioSource;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void FixedUpdate() override;
};

class FinishFireworks2 : public engine::Behaviour {
public:
    static inline engine::Ref<FinishFireworks2> instance;
    std::vector<engine::Ref<engine::GameObject>> partciles;

    void Awake() override;
    void StartFireWorks();
};

class TakePhoto : public engine::Behaviour {
public:
    void TakeHeroPhoto();
    const engine::MethodTable* methodTable() const override;
};

// A trigger at the end of the finish piece: the car reaching it ends the auto-pilot.
class FinishEndPoint : public engine::Behaviour {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    bool reached_ = false;
};

} // namespace cars::race
