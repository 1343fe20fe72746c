/*
 * Manages the life of a Box2D joint behind a component. OnEnable and OnDisable register it with
 * the physics world; SyncWithWorld compares the wanted bodies and settings version with those of
 * the last build, rebuilds through the subclass's Build when they differ, and then calls Refresh.
 * CheckBreak follows a step and destroys an overloaded joint. AnchoredJoint2D supplies the anchor
 * conversions that Build implementations use.
 */
#include "engine/physics/Joint2D.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

Rigidbody2D* Joint2D::attachedRigidbody() const { return PhysicsWorld2D::Get().BodyOn(gameObject()); }

Rigidbody2D* Joint2D::connectedBody() const { return connectedBody_.get(); }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
    // The flag is compared as well because a destroyed body also reads as null: passing null then
    // must still clear the flag, which moves the joint from idle to anchored in the world.
    if (connectedBody_.get() == body && connectedBodySet_ == (body != nullptr)) return;
    connectedBody_ = Ref<Rigidbody2D>(body);
    connectedBodySet_ = body != nullptr;
    MarkChanged();
}

bool Joint2D::hasConnectedBody() const { return connectedBody_.get() != nullptr; }

void Joint2D::SetEnableCollision(bool value) {
    enableCollision_ = value;
    MarkChanged();
}

Vector2 Joint2D::reactionForce() const {
    if (!rt_->joint) return Vector2();
    // Box2D stores impulses and multiplies them by the inverse step time, so the value from the
    // last step is needed: an impulse of 0.4 at 50 steps per second is a force of 20.
    return FromB2(rt_->joint->GetReactionForce(rt_->lastInvDt));
}

float Joint2D::reactionTorque() const {
    if (!rt_->joint) return 0;
    return rt_->joint->GetReactionTorque(rt_->lastInvDt);
}

void Joint2D::OnEnable() {
    rt_->registered = true;
    PhysicsWorld2D::Get().AddJoint(this);
}

void Joint2D::OnDisable() {
    rt_->registered = false;
    PhysicsWorld2D::Get().RemoveJoint(this);
}

void Joint2D::RefreshNow() {
    if (rt_->joint) Refresh(rt_->joint);
}

void Joint2D::ForgetJoint(b2Joint* joint) {
    // Only drops the pointers and does not call Box2D, unlike DestroyJoint. A call about some
    // other joint leaves the current one alone, and the cleared bodies make the next sync rebuild.
    if (rt_->joint == joint) {
        rt_->joint = nullptr;
        rt_->builtOwn = rt_->builtOther = nullptr;
    }
}

void Joint2D::DestroyJoint(PhysicsWorld2D& world) {
    if (rt_->joint) world.world().DestroyJoint(rt_->joint);
    rt_->joint = nullptr;
    rt_->builtOwn = rt_->builtOther = nullptr;
}

void Joint2D::SyncWithWorld(PhysicsWorld2D& world) {
    if (rt_->broken) return;
    Rigidbody2D* ownRb = world.BodyOn(gameObject());
    b2Body* own = ownRb ? ownRb->box2dBody() : nullptr;
    Rigidbody2D* connected = connectedBody_.get();
    b2Body* other = nullptr;
    if (connected) {
        // A connected body that is switched off leaves the joint idle until it returns.
        other = connected->isActiveAndEnabled() ? connected->box2dBody() : nullptr;
        if (!other) own = nullptr;
    } else if (connectedBodySet_) {
        own = nullptr; // its connected body is gone
    } else {
        other = world.groundBody();
    }
    // A Box2D joint needs two different bodies, so an object connected to itself stays idle.
    if (own == other) own = nullptr;
    // The version starts at 1 and the built version at 0, so the first sync counts as a change.
    // The last test covers a joint that vanished while its bodies stayed the same.
    if (own != rt_->builtOwn || other != rt_->builtOther || rt_->version != rt_->builtVersion || (own && !rt_->joint)) {
        DestroyJoint(world);
        rt_->builtVersion = rt_->version;
        if (own && other) {
            rt_->joint = Build(world.world(), own, other);
            rt_->builtOwn = own;
            rt_->builtOther = other;
            own->SetAwake(true);
            other->SetAwake(true);
        }
    }
    // Also follows a fresh build, since motors, limits and springs are applied here and not in
    // Build.
    if (rt_->joint) Refresh(rt_->joint);
}

bool Joint2D::CheckBreak(float invDt) {
    rt_->lastInvDt = invDt;
    b2Joint* j = rt_->joint;
    // With both thresholds infinite the joint cannot break, so the forces are not computed. The
    // inverse step time is stored before this return because the reaction getters use it too.
    if (!j || (std::isinf(breakForce_) && std::isinf(breakTorque_))) return false;
    float force = j->GetReactionForce(invDt).Length();
    float torque = std::fabs(j->GetReactionTorque(invDt));
    if (force <= breakForce_ && torque <= breakTorque_) return false;
    // SyncWithWorld returns early on this flag, so the joint is not built again while the
    // component still exists.
    rt_->broken = true;
    DestroyJoint(PhysicsWorld2D::Get());
    Object::Destroy(this);
    return true;
}

// ---- anchored ----

void AnchoredJoint2D::SetAnchor(Vector2 value) {
    anchor_ = value;
    MarkChanged();
}

void AnchoredJoint2D::SetConnectedAnchor(Vector2 value) {
    connectedAnchor_ = value;
    MarkChanged();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
    autoConfigureConnectedAnchor_ = value;
    MarkChanged();
}

b2Vec2 AnchoredJoint2D::WorldAnchorOwn() const { return ToB2(transform()->TransformPoint(Vector3(anchor_))); }

b2Vec2 AnchoredJoint2D::LocalAnchorOwn(b2Body* own) const { return own->GetLocalPoint(WorldAnchorOwn()); }

b2Vec2 AnchoredJoint2D::LocalAnchorOther(b2Body* other) {
    Rigidbody2D* connected = connectedBody();
    if (autoConfigureConnectedAnchor_) {
        // Stores the result in the setting itself, so connectedAnchor() reports the configured
        // point and the code below treats both modes alike. Without a connected body the setting
        // is a world point and needs no conversion.
        b2Vec2 world = WorldAnchorOwn();
        connectedAnchor_ = connected ? Vector2(connected->transform()->InverseTransformPoint(Vector3(FromB2(world))))
                                     : FromB2(world);
    }
    b2Vec2 world = connected ? ToB2(connected->transform()->TransformPoint(Vector3(connectedAnchor_))) : ToB2(connectedAnchor_);
    return other->GetLocalPoint(world);
}

} // namespace engine
