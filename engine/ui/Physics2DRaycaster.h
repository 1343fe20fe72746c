#pragma once
// Pointer hits on world objects with 2D colliders, through the main camera: the camera ray
// meets each collider at the collider's own z plane; nearest first, then the higher sorting
// order of the object's renderer.

#include <cstdint>

#include "engine/ui/PointerRaycaster.h"

namespace engine {

class Physics2DRaycaster : public PointerRaycaster {
public:
    // Layers the raycaster sees (all by default).
    std::uint32_t eventMask = 0xFFFFFFFFu;

    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
};

} // namespace engine
