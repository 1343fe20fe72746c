#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/ContactTracker.h"
#include "engine/physics/MouseColliderEvents.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

void PhysicsSystem::OnPhysicsStep(float fixedDeltaTime) { PhysicsWorld2D::Get().Simulate(fixedDeltaTime); }

void PhysicsSystem::OnContacts() { PhysicsWorld2D::Get().DispatchContacts(); }

void PhysicsSystem::OnPointerEvents() { MouseColliderEvents::Update(); }

void PhysicsSystem::OnShutdown() {
    // No contact callback after the objects are gone. The world itself, the layer names and
    // the collider presses belong to this runtime and go with it.
    PhysicsWorld2D::Get().contacts().Clear();
}

} // namespace engine
