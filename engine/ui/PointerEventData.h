#pragma once
// What a pointer event carries: which pointer, where it is and was pressed, what it hit.
// Objects are held weakly; a destroyed press or drag target reads empty.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class EventSystem;

class PointerEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    explicit PointerEventData(EventSystem* system = nullptr) : eventSystem_(system) {}

    // Touch finger id; the mouse's left button is 0.
    int pointerId = 0;
    // Primary (Left) for touches and the left mouse button.
    InputButton button = InputButton::Left;
    Vector2 position;      // screen pixels, origin bottom left
    Vector2 delta;         // since the previous frame
    Vector2 pressPosition; // where the press began
    Vector2 scrollDelta;   // mouse wheel

    RaycastResult pointerCurrentRaycast; // the nearest hit this frame
    RaycastResult pointerPressRaycast;   // the nearest hit at the press

    Ref<GameObject> pointerEnter;    // innermost object the pointer is over
    Ref<GameObject> pointerPress;    // the object that took the press (up and click go here)
    Ref<GameObject> rawPointerPress; // the object hit at the press, handler or not
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;     // the drag target, fixed at drag begin
    std::vector<Ref<GameObject>> hovered; // objects that got enter and not yet exit

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    float clickTime = 0;
    int clickCount = 0;

    // The object under the pointer this frame.
    GameObject* currentObject() const { return pointerCurrentRaycast.gameObject.get(); }
    // Camera of the current hit and of the press hit (null for overlay canvases).
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }

    // A handler may mark the event as used; later handlers of the same dispatch may check it.
    void Use() { used_ = true; }
    bool used() const { return used_; }
    void Reset() { used_ = false; }

    EventSystem* eventSystem() const { return eventSystem_; }

private:
    EventSystem* eventSystem_ = nullptr;
    bool used_ = false;
};

} // namespace engine
