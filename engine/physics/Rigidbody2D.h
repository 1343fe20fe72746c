#pragma once
// A 2D rigid body on Box2D. Colliders on its object and on children without a body of their
// own belong to it. Angles are degrees, angular velocity degrees per second.
//
// Pose sync: a transform written by code teleports the body before the next step (velocity
// kept); after each step the body's pose is written back to the transform.
// Frozen axes (constraints) keep their value and read zero velocity; forces do nothing on
// them; the other axes simulate normally.

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Joint;

namespace engine {

class PhysicsWorld2D;

class Rigidbody2D : public Behaviour {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other) = default; // settings only; the copy has no Box2D body

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);

    // Off: the body takes no part in the simulation; its contacts end.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool value);

    // Mass: set (default 1) or, with useAutoMass, from collider areas at density 1.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool value);
    float inertia() const;
    // Local centre of mass (in the body's frame). Setting it fixes it there.
    Vector2 centerOfMass() const;
    void SetCenterOfMass(Vector2 local);
    Vector2 worldCenterOfMass() const;

    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float drag() const { return drag_; }               // linear damping
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; } // angular damping
    void SetAngularDrag(float drag);

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degreesPerSecond);

    // Position and rotation of the body (world); writing them teleports the body and its
    // transform at once.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const; // degrees
    void SetRotation(float degrees);
    // Moves the body to the target during the next step, sweeping through what lies between.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 localForce, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;
    Vector2 GetRelativePoint(Vector2 localPoint) const;
    Vector2 GetPoint(Vector2 worldPoint) const;

    RigidbodyConstraints2D constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints2D constraints);
    bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezeRotation); }
    void SetFreezeRotation(bool freeze);

    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
    void SetSleepMode(RigidbodySleepMode2D mode);
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    // Used by this body's colliders that have no material of their own.
    const std::optional<PhysicsMaterial2D>& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(std::optional<PhysicsMaterial2D> material);

    void OnEnable() override;
    void OnDisable() override;

    // Module internals.
    b2Body* box2dBody() const { return rt_->body; }
    void CreateBody(PhysicsWorld2D& world);
    void DestroyBody(PhysicsWorld2D& world);
    void SyncFromTransform();   // teleports when code moved the transform
    void PreStep(float dt);     // pending moves, frozen axes
    void PostStep(float dt);    // frozen axes, pending moves, pose back to the transform
    void UpdateMass();          // after its colliders changed
    void MarkMassDirty() { rt_->massDirty = true; }
    bool massDirty() const { return rt_->massDirty; }
    void ForgetJoint(b2Joint* joint);

private:
    struct State {
        b2Body* body = nullptr;
        b2Joint* freezeJoint = nullptr;
        Vector2 writtenPosition;  // pose last taken from or written to the transform
        float writtenAngle = 0;   // radians
        Vector2 frozenPosition;   // values held by frozen axes
        std::optional<Vector2> movePosition;
        std::optional<float> moveRotation; // radians
        std::optional<Vector2> moveTarget;     // kinematic moves end exactly here
        std::optional<float> moveTargetAngle;
        Vector2 velocityBeforeMove;
        float angularVelocityBeforeMove = 0;
        bool moving = false;
        bool massDirty = true;
    };
    void SyncMass() const;
    void RebuildFreeze();
    void Teleport(Vector2 position, float angleRadians);
    void WriteTransform();
    Vector2 FilterFrozen(Vector2 v) const;
    bool frozenX() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionX); }
    bool frozenY() const { return HasFlag(constraints_, RigidbodyConstraints2D::FreezePositionY); }

    // Settings, kept while there is no Box2D body.
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    bool useAutoMass_ = false;
    std::optional<Vector2> customCenterOfMass_;
    float gravityScale_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    Vector2 velocity_;
    float angularVelocity_ = 0.0f; // degrees per second
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
    std::optional<PhysicsMaterial2D> sharedMaterial_;
    physics_detail::Fresh<State> rt_;
};

} // namespace engine
