#pragma once
// Plugs the 2D world into the frame loop: each fixed step simulates with fixedDeltaTime,
// then contact callbacks run. The first physics component of a runtime registers it. The world,
// layer names and collider presses are the runtime's own (ModuleState): a new runtime starts
// from default gravity, layers and matrix, with no ignored pairs.

#include "engine/core/System.h"

namespace engine {

class PhysicsSystem : public System {
public:
    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnContacts() override;
    void OnPointerEvents() override; // collider presses (MouseColliderEvents)
    void OnShutdown() override;
};

} // namespace engine
