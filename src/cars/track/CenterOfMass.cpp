/*
 * Reads the marker once, in Start(), so moving it later does not affect the body; a missing marker
 * leaves the body's centre of mass untouched.
 */
#include "src/cars/track/CenterOfMass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace cars::track {

void CenterOfMass::Start() {
    engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>();
    const engine::Transform* marker = centerOfMass.get();
    if (!body || !marker) return;
    const engine::Vector3 local = marker->localPosition();
    body->SetCenterOfMass({local.x, local.y});
}

} // namespace cars::track
