/*
 * Picks the object that takes a pointer event and calls its behaviours. ExecuteHierarchy climbs to
 * the nearest able object through GetEventHandler and CanHandle, then Execute runs the handlers
 * found there. IsHandler is the one test behind both the search and the delivery, so the two agree
 * on who is eligible. No state is kept between calls.
 */
#include "engine/ui/ExecuteEvents.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {

// A null component fails the cast and is refused. The alive and destroying checks come first, so a
// behaviour being torn down is not asked about its state.
bool IsHandler(const Component* c, PointerEvent event) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b && b->alive() && !b->runtimeState().destroying && b->Handles(static_cast<unsigned>(event)) &&
           b->isActiveAndEnabled();
}

void Call(Behaviour& b, PointerEventData& data, PointerEvent event) {
    switch (event) {
    case PointerEvent::Enter: b.OnPointerEnter(data); break;
    case PointerEvent::Exit: b.OnPointerExit(data); break;
    case PointerEvent::Down: b.OnPointerDown(data); break;
    case PointerEvent::Up: b.OnPointerUp(data); break;
    case PointerEvent::Click: b.OnPointerClick(data); break;
    case PointerEvent::InitializePotentialDrag: b.OnInitializePotentialDrag(data); break;
    case PointerEvent::BeginDrag: b.OnBeginDrag(data); break;
    case PointerEvent::Drag: b.OnDrag(data); break;
    case PointerEvent::EndDrag: b.OnEndDrag(data); break;
    case PointerEvent::Scroll: b.OnScroll(data); break;
    }
}

} // namespace

bool ExecuteEvents::CanHandle(const GameObject* object, PointerEvent event) {
    if (!object || !object->alive() || !object->activeInHierarchy()) return false;
    for (const Component* c : object->components())
        if (IsHandler(c, event)) return true;
    return false;
}

GameObject* ExecuteEvents::GetEventHandler(GameObject* object, PointerEvent event) {
    if (!object || !object->alive()) return nullptr;
    // The climb starts at the object itself, so a click on a label without a click handler reaches
    // the button above it.
    for (Transform* t = object->transform(); t; t = t->parent())
        if (CanHandle(t->gameObject(), event)) return t->gameObject();
    return nullptr;
}

bool ExecuteEvents::Execute(GameObject* object, PointerEventData& data, PointerEvent event) {
    if (!object || !object->alive() || !object->activeInHierarchy()) return false;
    // Handlers may add or remove components; hold them weakly and re-check each one.
    std::vector<Ref<Behaviour>> handlers;
    for (Component* c : object->components())
        if (IsHandler(c, event)) handlers.emplace_back(static_cast<Behaviour*>(c));
    bool any = false;
    for (const Ref<Behaviour>& h : handlers) {
        Behaviour* b = h.get();
        // An earlier handler in this loop may have destroyed or disabled this one. It is then
        // skipped and does not count towards the result.
        if (!b || !IsHandler(b, event)) continue;
        Call(*b, data, event);
        any = true;
    }
    return any;
}

GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* object, PointerEventData& data, PointerEvent event) {
    GameObject* handler = GetEventHandler(object, event);
    if (!handler) return nullptr;
    Execute(handler, data, event);
    return handler;
}

} // namespace engine
