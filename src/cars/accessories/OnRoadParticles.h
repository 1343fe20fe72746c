#pragma once
// Particle effects of the car that show while a wheel touches the road: on a track the road
// contact is sampled every 0.1 s; skid effects stay off on the winter track; all of them stop when
// a garage load begins.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace cars::core {
class CarWheel;
}

namespace cars::accessories {

class OnRoadParticles : public engine::Behaviour {
public:
    static constexpr float kSampleTime = 0.1f;

    std::vector<engine::Ref<engine::ParticleSystem>> _particles;
    bool _isSkids = false;
    engine::Ref<core::CarWheel> _carWheel;
    int _count = 0;

    void Start() override;
    void OnDestroy() override;

    void InvokeParticles();
    void EnableEmission();
    void DisableEmission();

    const engine::MethodTable* methodTable() const override;

private:
    void SetEmission(bool on);
    bool started_ = false;
};

} // namespace cars::accessories
