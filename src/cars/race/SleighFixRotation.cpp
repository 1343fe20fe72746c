/*
 * Undoes the parent's spin by setting the world rotation to identity and adding the saved offset
 * to the parent's position. LateUpdate is used so that movement made in Update is already
 * included.
 */
#include "src/cars/race/SleighFixRotation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace cars::race {

void SleighFixRotation::Awake() {
    engine::Transform* own = transform();
    if (engine::Transform* parent = own->parent()) _offset = own->position() - parent->position();
}

void SleighFixRotation::LateUpdate() { Fix(); }

void SleighFixRotation::Fix() {
    engine::Transform* own = transform();
    engine::Transform* parent = own->parent();
    if (!parent) return;
    own->SetRotation(engine::Quaternion::identity());
    own->SetPosition(parent->position() + _offset);
}

} // namespace cars::race
