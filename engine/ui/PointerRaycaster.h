#pragma once
// A source of pointer hits for the event system: UI graphics, 2D colliders, or a test stub.

#include <vector>

#include "engine/ui/RaycastResult.h"

namespace engine {

class PointerEventData;

class PointerRaycaster {
public:
    virtual ~PointerRaycaster() = default;
    // Appends every hit at `data.position`; order does not matter (the event system sorts).
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
};

} // namespace engine
