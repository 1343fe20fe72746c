/*
 * Turns an angle, motor settings and limits into a Box2D prismatic joint. Build writes the axis
 * into the joint definition, so a new angle goes through MarkChanged, while motor and limit
 * changes go through RefreshNow. Build sets neither motor nor limits, so a new joint has them only
 * after Refresh has run on it.
 */
#include "engine/physics/SliderJoint2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_world.h>

namespace engine {

void SliderJoint2D::SetAngle(float degrees) { angle_ = degrees; MarkChanged(); }
void SliderJoint2D::SetUseMotor(bool value) { useMotor_ = value; RefreshNow(); }
void SliderJoint2D::SetMotor(JointMotor2D value) { motor_ = value; RefreshNow(); }
void SliderJoint2D::SetUseLimits(bool value) { useLimits_ = value; RefreshNow(); }
void SliderJoint2D::SetLimits(JointTranslationLimits2D value) { limits_ = value; RefreshNow(); }

b2Joint* SliderJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2PrismaticJointDef def;
    FillCommon(def, own, other);
    def.localAnchorA = LocalAnchorOwn(own);
    def.localAnchorB = LocalAnchorOther(other);
    float a = angle_ * physics_detail::kDegToRad;
    def.localAxisA = b2Vec2(std::cos(a), std::sin(a));
    // The bodies' rotation to each other at build time becomes the angle to hold, so building
    // turns nothing: own at 0.5 and other at 0.75 radians give 0.25.
    def.referenceAngle = other->GetAngle() - own->GetAngle();
    return world.CreateJoint(&def);
}

void SliderJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2PrismaticJoint*>(joint);
    // Compares first, so unchanged motor settings leave sleeping bodies asleep.
    if (j->IsMotorEnabled() != useMotor_ || j->GetMotorSpeed() != motor_.motorSpeed ||
        j->GetMaxMotorForce() != motor_.maxMotorTorque) {
        j->EnableMotor(useMotor_);
        j->SetMotorSpeed(motor_.motorSpeed);
        j->SetMaxMotorForce(motor_.maxMotorTorque);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
    // Box2D wants lower <= upper, so swapped limits are sorted: min 3 and max -1 become -1 to 3.
    float lo = std::min(limits_.min, limits_.max), hi = std::max(limits_.min, limits_.max);
    if (j->IsLimitEnabled() != useLimits_ || j->GetLowerLimit() != lo || j->GetUpperLimit() != hi) {
        j->SetLimits(lo, hi);
        j->EnableLimit(useLimits_);
    }
}

float SliderJoint2D::jointTranslation() const {
    auto* j = static_cast<b2PrismaticJoint*>(box2dJoint());
    return j ? j->GetJointTranslation() : 0.0f;
}

float SliderJoint2D::jointSpeed() const {
    auto* j = static_cast<b2PrismaticJoint*>(box2dJoint());
    return j ? j->GetJointSpeed() : 0.0f;
}

} // namespace engine
