#pragma once
// Particles that follow the finger over the menu and burst on a short tap.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace Game::Menu {

class PointerParticleMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> targetCamera;
    engine::Ref<engine::ParticleSystem> followParticle;
    engine::Ref<engine::ParticleSystem> pressParticle;
    float _timeUpMouse = 0; // seconds of the current touch

    void Update() override;

private:
    void MoveTo(engine::Vector2 screen);
};

} // namespace Game::Menu
