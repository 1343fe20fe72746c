/*
 * Turns the distance settings into Box2D limits. Build places the anchors and, with auto-configure
 * on, measures the length between them; Refresh then writes the length to the live joint. The
 * distance and rope setters take effect at once through RefreshNow, while the auto-configure
 * switch asks for a rebuild, the only place where the length is measured.
 */
#include "engine/physics/DistanceJoint2D.h"

#include <algorithm>

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_world.h>

namespace engine {

void DistanceJoint2D::SetDistance(float value) {
    distance_ = std::max(value, 0.005f);
    RefreshNow();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
    autoConfigureDistance_ = value;
    MarkChanged();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
    maxDistanceOnly_ = value;
    RefreshNow();
}

b2Joint* DistanceJoint2D::Build(b2World& world, b2Body* own, b2Body* other) {
    b2DistanceJointDef def;
    FillCommon(def, own, other);
    def.localAnchorA = LocalAnchorOwn(own);
    def.localAnchorB = LocalAnchorOther(other);
    // Runs after both anchors are set, because LocalAnchorOther may move the connected one. The
    // measured length replaces whatever SetDistance stored.
    if (autoConfigureDistance_)
        distance_ = std::max(0.005f, b2Distance(own->GetWorldPoint(def.localAnchorA), other->GetWorldPoint(def.localAnchorB)));
    def.length = distance_;
    return world.CreateJoint(&def);
}

void DistanceJoint2D::Refresh(b2Joint* joint) {
    auto* j = static_cast<b2DistanceJoint*>(joint);
    // Without a spring Box2D enforces only the limits: equal ones make a rod, [0, distance]
    // a rope.
    float minLength = maxDistanceOnly_ ? 0.0f : distance_;
    if (j->GetLength() != distance_ || j->GetMinLength() != minLength || j->GetMaxLength() != distance_) {
        j->SetLength(distance_);
        // Box2D clamps each limit against the other, so the maximum is set twice. Shortening a rod
        // from 5 to 2, the first call stays at 5 because the minimum is still 5, the minimum then
        // drops to 2 and the last call brings the maximum to 2.
        j->SetMaxLength(distance_);
        j->SetMinLength(minLength);
        j->SetMaxLength(distance_);
        j->GetBodyA()->SetAwake(true);
        j->GetBodyB()->SetAwake(true);
    }
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
}

} // namespace engine
