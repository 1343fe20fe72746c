#pragma once
// Base of the 2D joints: a joint sits on an object with a Rigidbody2D and ties that body to
// its connected body, or to a fixed point of the world when there is none. It is (re)built in
// Box2D before the next step when its bodies or anchors changed. A joint whose reaction force
// or torque exceeds its break force or torque is destroyed.
//
// AnchoredJoint2D adds the two anchors: `anchor` in the own object's local space and
// `connectedAnchor` in the connected body's local space (a world point without one), used as
// written; with autoConfigureConnectedAnchor the connected anchor is put under the anchor
// whenever the joint is built. A joint whose connected body was destroyed stays idle (it does
// not fall back to the world and yank its body towards the old anchor).

#include <box2d/b2_math.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/PhysicsTypes.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class Joint2D : public Behaviour {
public:
    Joint2D() = default;
    Joint2D(const Joint2D& other) = default; // settings only

    // The body on the joint's own object.
    Rigidbody2D* attachedRigidbody() const;
    Rigidbody2D* connectedBody() const;
    void SetConnectedBody(Rigidbody2D* body);
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool value);
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float value) { breakForce_ = value; }
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float value) { breakTorque_ = value; }

    // Force and torque the joint applied in the last step.
    Vector2 reactionForce() const;
    float reactionTorque() const;

    void OnEnable() override;
    void OnDisable() override;

    // Module internals.
    void SyncWithWorld(PhysicsWorld2D& world);
    void DestroyJoint(PhysicsWorld2D& world);
    void ForgetJoint(b2Joint* joint);
    // After a step; true when it broke.
    bool CheckBreak(float invDt);
    b2Joint* box2dJoint() const { return rt_->joint; }

protected:
    // Builds the Box2D joint between the own body and `other` (the world's ground when no
    // body is connected).
    virtual b2Joint* Build(b2World& world, b2Body* own, b2Body* other) = 0;
    // Pushes settings that may change every step (stiffness from the bodies' masses).
    virtual void Refresh(b2Joint* /*joint*/) {}
    // Settings that need a rebuild changed.
    void MarkChanged() { ++rt_->version; }
    // Call after changing a setting that Refresh applies.
    void RefreshNow();
    b2Body* ownBody() const { return rt_->builtOwn; }
    b2Body* otherBody() const { return rt_->builtOther; }
    bool hasConnectedBody() const;

    template <class Def>
    void FillCommon(Def& def, b2Body* own, b2Body* other) const {
        def.bodyA = own;
        def.bodyB = other;
        def.collideConnected = enableCollision_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<const Component*>(this));
    }

private:
    struct State {
        b2Joint* joint = nullptr;
        b2Body* builtOwn = nullptr;
        b2Body* builtOther = nullptr;
        unsigned version = 1;
        unsigned builtVersion = 0;
        bool registered = false;
        bool broken = false;
        float lastInvDt = 0;
    };

    Ref<Rigidbody2D> connectedBody_;
    bool connectedBodySet_ = false; // tells a destroyed connected body from none
    bool enableCollision_ = false;
    float breakForce_ = kInfinity;
    float breakTorque_ = kInfinity;
    physics_detail::Fresh<State> rt_;
};

class AnchoredJoint2D : public Joint2D {
public:
    Vector2 anchor() const { return anchor_; }
    void SetAnchor(Vector2 value);
    Vector2 connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(Vector2 value);
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void SetAutoConfigureConnectedAnchor(bool value);

protected:
    // Anchors in Box2D's body frames; configures the connected anchor when asked to.
    b2Vec2 LocalAnchorOwn(b2Body* own) const;
    b2Vec2 LocalAnchorOther(b2Body* other);
    b2Vec2 WorldAnchorOwn() const;

private:
    Vector2 anchor_;
    Vector2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = false;
};

} // namespace engine
