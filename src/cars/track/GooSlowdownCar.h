#pragma once
// Halves the car's speed once each time its strand's end gets stuck.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace cars::track {

class GooSegment;

class GooSlowdownCar : public engine::Behaviour {
public:
    engine::Ref<GooSegment> _gooSegment;
    bool _isSlowedDown = false;
    float slowDownMultiplier = 0.5f;

    void Start() override;
    void Update() override;
    void SlowDownCar();
};

// The lifetime of a goo burst copy.
class GooParticleDestroy : public engine::Behaviour {
public:
    float _time = 0.5f;

    void Start() override;
};

} // namespace cars::track
