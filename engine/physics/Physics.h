#pragma once
// The 3D world of mesh colliders: rays with the texture coordinate of the nearest hit.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Physics {
public:
    // Nearest hit within `maxDistance` on an enabled mesh collider on a layer in the mask;
    // ties go to the older collider. False (and `hit` untouched) when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kEverything);
};

} // namespace engine
