/*
 * Welds two bodies together with Box2D's weld joint. Build fixes the anchors and the rest angle,
 * and Refresh adds the spring, so the spring setters need no rebuild.
 */
#include "engine/physics/FixedJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_world.h>

namespace engine {

void FixedJoint2D::SetFrequency(float value) {
    frequency_ = std::max(value, 0.0f);
    RefreshNow();
}

void FixedJoint2D::SetDampingRatio(float value) {
    dampingRatio_ = std::clamp(value, 0.0f, 1.0f);
    RefreshNow();
}

float FixedJoint2D::referenceAngle() const {
    auto* j = static_cast<b2WeldJoint*>(box2dJoint());
    return j ? j->GetReferenceAngle() * physics_detail::kRadToDeg : 0.0f;
}

b2Joint* FixedJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2WeldJointDef def;
    FillCommon(def, own, other);
    def.localAnchorA = LocalAnchorOwn(own);
    def.localAnchorB = LocalAnchorOther(other);
    // The relative angle at this moment becomes the rest angle: bodies at 10 and 40 degrees are
    // held 30 apart, and a rebuild takes the then current angle.
    def.referenceAngle = other->GetAngle() - own->GetAngle();
    return world.CreateJoint(&def);
}

void FixedJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2WeldJoint*>(joint);
    float stiffness = 0, damping = 0;
    // The spring constants depend on the bodies' inertia, so they are derived anew on each
    // refresh. At frequency 0 both stay 0, which Box2D treats as a rigid weld.
    if (frequency_ > 0) b2AngularStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

} // namespace engine
