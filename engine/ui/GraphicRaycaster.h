#pragma once
// Pointer hits on UI graphics: every raycast-target graphic of every visible canvas under the
// point, inside its masks and not under a canvas group that lets raycasts through.

#include "engine/ui/PointerRaycaster.h"

namespace engine {

class GraphicRaycaster : public PointerRaycaster {
public:
    void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) override;
};

} // namespace engine
