#pragma once
// Plugs the 2D world into the frame loop: each fixed step simulates with fixedDeltaTime,
// then contact callbacks run. The first physics component of a runtime registers it; when
// the runtime shuts down the world's settings and layer names return to their defaults.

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
