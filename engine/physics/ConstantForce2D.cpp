/*
 * Registers with the physics world while enabled, and on each Apply passes its non-zero forces and
 * torque to the body found on its object.
 */
#include "engine/physics/ConstantForce2D.h"

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void ConstantForce2D::OnEnable() { PhysicsWorld2D::Get().AddConstantForce(this); }
void ConstantForce2D::OnDisable() { PhysicsWorld2D::Get().RemoveConstantForce(this); }

void ConstantForce2D::Apply() {
    // Looked up on every call rather than kept, so no pointer can outlive the body.
    Rigidbody2D* body = PhysicsWorld2D::Get().BodyOn(gameObject());
    if (!body) return;
    if (force.x != 0 || force.y != 0) body->AddForce(force);
    if (relativeForce.x != 0 || relativeForce.y != 0) body->AddRelativeForce(relativeForce);
    if (torque != 0) body->AddTorque(torque);
}

} // namespace engine
