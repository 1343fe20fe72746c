/*
 * Keeps the sorted list of enabled mesh colliders that Physics::Raycast walks; enabling inserts a
 * collider and disabling removes it.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include "engine/core/ModuleState.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
namespace {
struct MeshColliders {
    std::vector<MeshCollider*> all;
};
std::vector<MeshCollider*>& Registry() { return ModuleState<MeshColliders>::Get().all; }
} // namespace

const std::vector<MeshCollider*>& MeshCollider::All() { return Registry(); }

void MeshCollider::OnEnable() {
    auto& all = Registry();
    // Inserting by instance id puts a re-enabled collider back in its old place, which
    // Physics::Raycast relies on to settle ties. A collider already listed is not added twice.
    auto at = std::lower_bound(all.begin(), all.end(), this, [](const MeshCollider* a, const MeshCollider* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    if (at == all.end() || *at != this) all.insert(at, this);
}

void MeshCollider::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

} // namespace engine
