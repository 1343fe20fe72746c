#pragma once
// A glowing trail under the first finger, with a burst for a quick tap.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

class PointerParticle : public engine::Behaviour {
public:
    static constexpr float kTapTime = 0.1f;

    engine::Ref<engine::ParticleSystem> followParticle;
    engine::Ref<engine::ParticleSystem> pressParticle;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    float _timeUpMouse = 0;

    void Update() override;
};
