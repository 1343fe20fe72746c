#pragma once
// Scenery that answers a wheel passing fast: a tree drops leaves, water splashes. Both are
// rate-limited so a car standing in them does not flood the screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderColor.h"

namespace engine {
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace cars::track {

class TreeLeafFall : public engine::Behaviour {
public:
    static constexpr float kLeavesSpeed = 5;

    float delay = 1;
    float lastGen = 0;
    engine::Ref<engine::ParticleSystem> leaf;
    engine::Vector3 offset;

    void OnTriggerStay2D(engine::Collider2D* other) override;
};

class WaterParticles : public engine::Behaviour {
public:
    static constexpr float kSplashSpeed = 6;

    float particleDelay = 1;
    engine::Vector3 offset;
    float lastSplash = 0;
    engine::Ref<engine::ParticleSystem> splash;
    engine::Ref<engine::AudioSource> soundFX;
    engine::Color color{96 / 255.0f, 182 / 255.0f, 1, 1};

    void OnTriggerStay2D(engine::Collider2D* other) override;
};

} // namespace cars::track
