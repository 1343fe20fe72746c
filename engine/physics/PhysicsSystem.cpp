#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

PhysicsSystem::PhysicsSystem() {
    PhysicsWorld2D::Get().ResetSettings();
    PhysicsWorld2D::Get().contacts().Clear();
}

void PhysicsSystem::OnPhysicsStep(float fixedDeltaTime) { PhysicsWorld2D::Get().Simulate(fixedDeltaTime); }

void PhysicsSystem::OnContacts() { PhysicsWorld2D::Get().DispatchContacts(); }

void PhysicsSystem::OnShutdown() { PhysicsWorld2D::Get().contacts().Clear(); }

} // namespace engine
