/*
 * Holds two anchors at a distance with a Box2D distance joint, as a spring or a rod depending on
 * the frequency. Build fixes the anchors and, on request, measures the distance; Refresh then sets
 * length, limits, stiffness and damping, so a new joint has no spring until it has run.
 */
#include "engine/physics/SpringJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_world.h>

namespace engine {

void SpringJoint2D::SetDistance(float value) {
    distance_ = std::max(value, 0.005f);
    RefreshNow();
}

void SpringJoint2D::SetAutoConfigureDistance(bool value) {
    autoConfigureDistance_ = value;
    MarkChanged();
}

void SpringJoint2D::SetFrequency(float value) {
    frequency_ = std::max(value, 0.0f);
    RefreshNow();
}

void SpringJoint2D::SetDampingRatio(float value) {
    dampingRatio_ = std::clamp(value, 0.0f, 1.0f);
    RefreshNow();
}

b2Joint* SpringJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2DistanceJointDef def;
    FillCommon(def, own, other);
    def.localAnchorA = LocalAnchorOwn(own);
    def.localAnchorB = LocalAnchorOther(other);
    // The measured length overwrites distance_, so while this is on a value from SetDistance lasts
    // only until the next Build.
    if (autoConfigureDistance_)
        distance_ = std::max(0.005f, b2Distance(own->GetWorldPoint(def.localAnchorA), other->GetWorldPoint(def.localAnchorB)));
    def.length = distance_;
    def.minLength = 0.0f;
    def.maxLength = physics_detail::kUnlimitedDistance;
    return world.CreateJoint(&def);
}

void SpringJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2DistanceJoint*>(joint);
    if (j->GetLength() != distance_) {
        j->SetLength(distance_);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
    float stiffness = 0, damping = 0;
    if (frequency_ > 0) {
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
        j->SetMaxLength(physics_detail::kUnlimitedDistance);
        j->SetMinLength(0.0f);
    } else {
        // Box2D holds the length rigidly only between equal limits.
        j->SetMaxLength(distance_);
        j->SetMinLength(distance_);
        // The first call cannot go below the old minimum. Shrinking from 5 to 2 leaves the maximum
        // at 5, then the minimum drops to 2, and this call brings the maximum to 2.
        j->SetMaxLength(distance_);
    }
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

} // namespace engine
