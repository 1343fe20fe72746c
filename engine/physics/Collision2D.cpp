/*
 * Resolves the weak handles of a collision at the moment of each call, so a collider or body
 * destroyed since the event was recorded comes back as null, and so do the object and transform
 * reached through the collider.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D* Collision2D::collider() const { return collider_.get(); }
Collider2D* Collision2D::otherCollider() const { return otherCollider_.get(); }
Rigidbody2D* Collision2D::rigidbody() const { return rigidbody_.get(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return otherRigidbody_.get(); }

GameObject* Collision2D::gameObject() const {
    Collider2D* other = collider_.get();
    return other ? other->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    Collider2D* other = collider_.get();
    return other ? other->transform() : nullptr;
}

} // namespace engine
