#pragma once
// Delivery of pointer events to the Behaviours that handle them.
//
// A handler is an enabled Behaviour, on an object active in the hierarchy, whose type overrides
// the event's callback. An event goes to the nearest object, from the hit object up through its
// ancestors, that has such a handler; every handler on that object receives it.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

class PointerEventData;

enum class PointerEvent : unsigned {
    Enter = Behaviour::kPointerEnter,
    Exit = Behaviour::kPointerExit,
    Down = Behaviour::kPointerDown,
    Up = Behaviour::kPointerUp,
    Click = Behaviour::kPointerClick,
    InitializePotentialDrag = Behaviour::kInitializePotentialDrag,
    BeginDrag = Behaviour::kBeginDrag,
    Drag = Behaviour::kDrag,
    EndDrag = Behaviour::kEndDrag,
    Scroll = Behaviour::kScroll,
};

class ExecuteEvents {
public:
    // True when `object` itself carries a handler for `event`.
    static bool CanHandle(const GameObject* object, PointerEvent event);
    // The nearest object from `object` up its ancestors that can handle `event`, or null.
    static GameObject* GetEventHandler(GameObject* object, PointerEvent event);
    // Calls every handler on `object`; false when it has none.
    static bool Execute(GameObject* object, PointerEventData& data, PointerEvent event);
    // Execute on GetEventHandler(object); returns the object that handled it, or null.
    static GameObject* ExecuteHierarchy(GameObject* object, PointerEventData& data, PointerEvent event);
};

} // namespace engine
