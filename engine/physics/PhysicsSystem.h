#pragma once
// Plugs the 2D world into the frame loop: each fixed step simulates with fixedDeltaTime,
// then contact callbacks run. Register one per runtime:
//   runtime.AddSystem(std::make_unique<engine::PhysicsSystem>());

#include "engine/core/System.h"

namespace engine {

class PhysicsSystem : public System {
public:
    // A new runtime starts from default settings (gravity, layer matrix, ignored pairs).
    PhysicsSystem();

    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnContacts() override;
    void OnShutdown() override;
};

} // namespace engine
