/*
 * Joins a wheel to a car body with a Box2D wheel joint. Build fixes the anchors and the suspension
 * axis; Refresh applies spring and motor, so a new joint needs both steps. Angles and turning
 * speeds are in degrees on this side and in radians in Box2D, and are converted where they cross.
 */
#include "engine/physics/WheelJoint2D.h"

#include <cmath>

#include <box2d/b2_body.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

namespace engine {

using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;

void WheelJoint2D::SetSuspension(JointSuspension2D value) {
    // Compared before suspension_ is overwritten. The axis is set in Build, so a new angle needs
    // MarkChanged; frequency and damping alone can be refreshed in place.
    bool axisChanged = value.angle != suspension_.angle;
    suspension_ = value;
    if (axisChanged) MarkChanged(); else RefreshNow();
}

void WheelJoint2D::SetUseMotor(bool value) {
    useMotor_ = value;
    RefreshNow();
}

void WheelJoint2D::SetMotor(JointMotor2D value) {
    motor_ = value;
    RefreshNow();
}

b2Joint* WheelJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2WheelJointDef def;
    FillCommon(def, own, other);
    def.localAnchorA = LocalAnchorOwn(own);
    def.localAnchorB = LocalAnchorOther(other);
    float a = suspension_.angle * kDegToRad;
    def.localAxisA = b2Vec2(std::cos(a), std::sin(a));
    return world.CreateJoint(&def);
}

void WheelJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2WheelJoint*>(joint);
    if (suspension_.frequency > 0) {
        float stiffness = 0, damping = 0;
        b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(), j->GetBodyB());
        j->SetStiffness(stiffness);
        j->SetDamping(damping);
        j->EnableLimit(false);
    } else {
        // No spring: the wheel stays at its rest point on the axis.
        j->SetStiffness(0);
        j->SetDamping(0);
        // Equal limits of 0 lock the slide, which zero stiffness alone would leave free.
        j->SetLimits(0, 0);
        j->EnableLimit(true);
    }
    // Compares in radians per second, the unit the joint stores: 90 degrees per second is about
    // 1.571. Unchanged motor settings wake neither body.
    bool motorChanged = j->IsMotorEnabled() != useMotor_ || j->GetMotorSpeed() != motor_.motorSpeed * kDegToRad ||
                        j->GetMaxMotorTorque() != motor_.maxMotorTorque;
    if (motorChanged) {
        j->EnableMotor(useMotor_);
        j->SetMotorSpeed(motor_.motorSpeed * kDegToRad);
        j->SetMaxMotorTorque(motor_.maxMotorTorque);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
}

float WheelJoint2D::jointTranslation() const {
    auto* j = static_cast<b2WheelJoint*>(box2dJoint());
    return j ? j->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::jointLinearSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(box2dJoint());
    return j ? j->GetJointLinearSpeed() : 0.0f;
}

float WheelJoint2D::jointSpeed() const {
    auto* j = static_cast<b2WheelJoint*>(box2dJoint());
    return j ? j->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint2D::jointAngle() const {
    auto* j = static_cast<b2WheelJoint*>(box2dJoint());
    return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

float WheelJoint2D::GetMotorTorque(float timeStep) const {
    auto* j = static_cast<b2WheelJoint*>(box2dJoint());
    // Box2D wants the inverse step, so 0.02 s becomes 50; a step of 0 or less gives 0 instead of a
    // division by zero.
    return j && timeStep > 0 ? j->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

} // namespace engine
