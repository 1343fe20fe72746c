#pragma once
// One hit of a pointer raycast. UI hits sort before world hits (see EventSystem::RaycastAll).

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class PointerRaycaster;

struct RaycastResult {
    enum class Source { Ui, World2D };

    Ref<GameObject> gameObject;
    PointerRaycaster* module = nullptr;
    Source source = Source::Ui;
    Ref<Camera> eventCamera;  // null for overlay canvases
    int renderPriority = 0;   // UI: overlay canvases (1) above camera and world canvases (0)
    float distance = 0;       // from the camera (world hits)
    int sortingOrder = 0;     // canvas sorting order (UI) or renderer sorting order (world)
    int depth = 0;            // draw position within the canvases: later drawn is higher
    int index = 0;            // position in the sorted list
    Vector3 worldPosition;
    Vector2 screenPosition;

    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult(); }
};

} // namespace engine
