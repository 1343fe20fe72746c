#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MouseColliderEvents.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

void PhysicsSystem::OnPhysicsStep(float fixedDeltaTime) { PhysicsWorld2D::Get().Simulate(fixedDeltaTime); }

void PhysicsSystem::OnContacts() { PhysicsWorld2D::Get().DispatchContacts(); }

void PhysicsSystem::OnPointerEvents() { MouseColliderEvents::Update(); }

void PhysicsSystem::OnShutdown() {
    MouseColliderEvents::Reset();
    // The next runtime starts from default gravity, layer names and matrix, no ignored pairs.
    PhysicsWorld2D::Get().contacts().Clear();
    PhysicsWorld2D::Get().ResetSettings();
    LayerMask::ResetLayerNames();
}

} // namespace engine
