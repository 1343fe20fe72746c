#pragma once
// What a collision callback receives. "Other" is the collider met; normals point from the
// other collider towards this one. The other's name, tag and layer stay readable in an exit
// sent after the other was destroyed (then collider() and gameObject() are null).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;           // unit, from the other collider towards this one
    float separation = 0;     // negative when overlapping
    float normalImpulse = 0;
    float tangentImpulse = 0;
    Vector2 relativeVelocity; // this body's velocity minus the other's, at the point
};

class Collision2D {
public:
    Collider2D* collider() const;       // the other
    Collider2D* otherCollider() const;  // this side's
    Rigidbody2D* rigidbody() const;     // the other's body
    Rigidbody2D* otherRigidbody() const;
    GameObject* gameObject() const;                                    // the other's object
    Transform* transform() const;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    int layer() const { return layer_; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    int contactCount() const { return static_cast<int>(contacts_.size()); }
    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
    ContactPoint2D GetContact(int index) const { return contacts_.at(static_cast<std::size_t>(index)); }
    Vector2 relativeVelocity() const { return relativeVelocity_; }
    bool isExit() const { return exit_; }

private:
    friend class ContactTracker;
    Ref<Collider2D> collider_;
    Ref<Collider2D> otherCollider_;
    Ref<Rigidbody2D> rigidbody_;
    Ref<Rigidbody2D> otherRigidbody_;
    std::string name_;
    std::string tag_;
    int layer_ = 0;
    std::vector<ContactPoint2D> contacts_;
    Vector2 relativeVelocity_;
    bool exit_ = false;
};

} // namespace engine
