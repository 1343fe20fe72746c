#pragma once
// A strip on the road that pushes a car driving forward over it.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Sound;

namespace cars::track {

class SpeedUps : public engine::Behaviour {
public:
    float force = 30000;
    engine::Ref<Sound> _sound;

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

} // namespace cars::track
