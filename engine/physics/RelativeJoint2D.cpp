/*
 * Drives two bodies towards a relative pose through a Box2D motor joint. Build creates the joint
 * from the stored settings, and Refresh copies the same settings onto a joint that already exists.
 */
#include "engine/physics/RelativeJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_motor_joint.h>
#include <box2d/b2_world.h>

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

// b2MotorJoint asserts that force and torque are not negative, hence the clamps here and in
// SetMaxTorque.
void RelativeJoint2D::SetMaxForce(float value) { maxForce_ = std::max(value, 0.0f); RefreshNow(); }
void RelativeJoint2D::SetMaxTorque(float value) { maxTorque_ = std::max(value, 0.0f); RefreshNow(); }
void RelativeJoint2D::SetCorrectionScale(float value) { correctionScale_ = std::clamp(value, 0.0f, 1.0f); RefreshNow(); }
// Only Build reads this flag, so a refresh of the live joint would not apply it.
void RelativeJoint2D::SetAutoConfigureOffset(bool value) { autoConfigureOffset_ = value; MarkChanged(); }
void RelativeJoint2D::SetLinearOffset(Vector2 value) { linearOffset_ = value; RefreshNow(); }
void RelativeJoint2D::SetAngularOffset(float degrees) { angularOffset_ = degrees; RefreshNow(); }

b2Joint* RelativeJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2MotorJointDef def;
    def.Initialize(own, other);
    FillCommon(def, own, other);
    // Initialize has just measured the offset from the bodies' current poses. Storing it makes the
    // getters report it and keeps a later Refresh from driving the joint back to older values.
    if (autoConfigureOffset_) {
        linearOffset_ = FromB2(def.linearOffset);
        angularOffset_ = def.angularOffset * kRadToDeg;
    }
    def.linearOffset = ToB2(linearOffset_);
    def.angularOffset = angularOffset_ * kDegToRad;
    def.maxForce = maxForce_;
    def.maxTorque = maxTorque_;
    def.correctionFactor = correctionScale_;
    return world.CreateJoint(&def);
}

void RelativeJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2MotorJoint*>(joint);
    if (j->GetLinearOffset() != ToB2(linearOffset_)) j->SetLinearOffset(ToB2(linearOffset_));
    if (j->GetAngularOffset() != angularOffset_ * kDegToRad) j->SetAngularOffset(angularOffset_ * kDegToRad);
    j->SetMaxForce(maxForce_);
    j->SetMaxTorque(maxTorque_);
    j->SetCorrectionFactor(correctionScale_);
}

} // namespace engine
