#pragma once
// A creature that chases the car for a few seconds once the car passes it, then hides for good.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace cars::core {
class CarWheel;
}

namespace cars::track {

class Stalker : public engine::Behaviour {
public:
    float _huntTime = 4;
    float _maxDistanceDelta = 0.4f;
    std::string _hideAnimation;
    engine::Ref<core::CarWheel> _carWheel;
    bool _isHunt = false;
    float _huntTimeDelta = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace cars::track
