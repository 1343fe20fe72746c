#pragma once
// One result of a 2D query. Empty (false) when nothing was hit.

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;     // unit, facing back along the query; zero for point queries
    Vector2 centroid;   // where the cast shape's centre was at the hit
    float distance = 0; // along the query from its origin
    float fraction = 0; // distance / the query's length

    Rigidbody2D* rigidbody() const;
    GameObject* gameObject() const;
    Transform* transform() const;
    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine
