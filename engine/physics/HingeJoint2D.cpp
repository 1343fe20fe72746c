/*
 * Drives a Box2D revolute joint from motor and limit settings kept in degrees. Build sets only the
 * anchors and the reference angle; Refresh converts the rest to radians and applies it, both after
 * a build and straight from the setters. The angle getters read the live joint and convert back,
 * giving 0 while there is none.
 */
#include "engine/physics/HingeJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

namespace engine {

using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;

void HingeJoint2D::SetUseMotor(bool value) { useMotor_ = value; RefreshNow(); }
void HingeJoint2D::SetMotor(JointMotor2D value) { motor_ = value; RefreshNow(); }
void HingeJoint2D::SetUseLimits(bool value) { useLimits_ = value; RefreshNow(); }
void HingeJoint2D::SetLimits(JointAngleLimits2D value) { limits_ = value; RefreshNow(); }

b2Joint* HingeJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2RevoluteJointDef def;
    FillCommon(def, own, other);
    def.localAnchorA = LocalAnchorOwn(own);
    def.localAnchorB = LocalAnchorOther(other);
    // Makes the pose at build time the zero of jointAngle and of the limits, so a rebuild in
    // another pose shifts both.
    def.referenceAngle = other->GetAngle() - own->GetAngle();
    return world.CreateJoint(&def);
}

void HingeJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2RevoluteJoint*>(joint);
    float speed = motor_.motorSpeed * kDegToRad;
    // Refresh runs on every sync with the world, so the bodies are woken only when a motor value
    // differs; waking them each time would keep them from ever falling asleep.
    if (j->IsMotorEnabled() != useMotor_ || j->GetMotorSpeed() != speed || j->GetMaxMotorTorque() != motor_.maxMotorTorque) {
        j->EnableMotor(useMotor_);
        j->SetMotorSpeed(speed);
        j->SetMaxMotorTorque(motor_.maxMotorTorque);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
    // Box2D requires lower <= upper, so swapped limits are put in order: min 90 and max -45 become
    // about -0.785 and 1.571 radians.
    float lo = std::min(limits_.min, limits_.max) * kDegToRad, hi = std::max(limits_.min, limits_.max) * kDegToRad;
    if (j->IsLimitEnabled() != useLimits_ || j->GetLowerLimit() != lo || j->GetUpperLimit() != hi) {
        j->SetLimits(lo, hi);
        j->EnableLimit(useLimits_);
    }
}

float HingeJoint2D::referenceAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(box2dJoint());
    return j ? j->GetReferenceAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointAngle() const {
    auto* j = static_cast<b2RevoluteJoint*>(box2dJoint());
    return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(box2dJoint());
    return j ? j->GetJointSpeed() * kRadToDeg : 0.0f;
}

} // namespace engine
