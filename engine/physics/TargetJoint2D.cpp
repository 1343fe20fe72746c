/*
 * Drags a point of one body towards a world position with a Box2D mouse joint. Build needs the
 * anchor, so changing it goes through MarkChanged; target, force and spring values go through
 * RefreshNow, and Refresh writes them to an existing joint.
 */
#include "engine/physics/TargetJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_world.h>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::ToB2;

void TargetJoint2D::SetAnchor(Vector2 value) {
    anchor_ = value;
    MarkChanged();
}

void TargetJoint2D::SetTarget(Vector2 value) {
    target_ = value;
    RefreshNow();
}

// Stored without a refresh, since Build alone reads it.
void TargetJoint2D::SetAutoConfigureTarget(bool value) { autoConfigureTarget_ = value; }

void TargetJoint2D::SetMaxForce(float value) {
    maxForce_ = std::max(value, 0.0f);
    RefreshNow();
}

void TargetJoint2D::SetFrequency(float value) {
    frequency_ = std::max(value, 0.0f);
    RefreshNow();
}

void TargetJoint2D::SetDampingRatio(float value) {
    dampingRatio_ = std::clamp(value, 0.0f, 1.0f);
    RefreshNow();
}

b2Joint* TargetJoint2D::Build(b2World& world, b2Body* own, b2Body* /*other*/) {
    // Box2D's mouse joint: ground as body A; the own body's anchor is where the target starts.
    b2MouseJointDef def;
    FillCommon(def, PhysicsWorld2D::Get().groundBody(), own);
    b2Vec2 anchorWorld = ToB2(transform()->TransformPoint(Vector3(anchor_)));
    def.target = anchorWorld;
    def.maxForce = maxForce_;
    if (autoConfigureTarget_) target_ = FromB2(anchorWorld);
    b2Joint* joint = world.CreateJoint(&def);
    // Box2D derives the grabbed point of the body from def.target, so the joint is created at the
    // anchor and aimed afterwards. Putting target_ into the definition would attach the body at
    // the target instead.
    static_cast<b2MouseJoint*>(joint)->SetTarget(ToB2(target_));
    return joint;
}

void TargetJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2MouseJoint*>(joint);
    if (j->GetTarget() != ToB2(target_)) j->SetTarget(ToB2(target_));
    j->SetMaxForce(maxForce_);
    // Box2D has no rigid target; 0 Hz means as stiff as a step allows.
    float frequency = frequency_ > 0 ? frequency_ : 30.0f;
    float stiffness = 0, damping = 0;
    // Uses the bodies' masses as they are now; a later mass change shows only after another
    // Refresh.
    b2LinearStiffness(stiffness, damping, frequency, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

} // namespace engine
