/*
 * Turns touches, mouse buttons and the wheel into pointer events on game objects, and keeps the
 * current selection. Process feeds each active pointer through ProcessPointer, which raycasts,
 * then handles press, hover, drag and release in that order. A pointer's state lives in a map
 * entry from its press to its release. Handlers can switch the system off at nearly every step,
 * which ends all pointers, so the code checks again after calling them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "engine/core/Input.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The current runtime's (a new runtime starts with none).
struct SystemsList {
    std::vector<Ref<EventSystem>> items;
};
std::vector<Ref<EventSystem>>& Systems() { return ModuleState<SystemsList>::Get().items; }
// The current runtime's (a new runtime starts with none).
struct RaycastersList {
    std::vector<PointerRaycaster*> items;
};
// These are raw pointers, so a raycaster must unregister before it is destroyed.
std::vector<PointerRaycaster*>& Raycasters() { return ModuleState<RaycastersList>::Get().items; }

constexpr float kDoubleClickTime = 0.3f;

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<GameObject>& r) { return r.get() == go; });
}

// Finds the nearest shared ancestor. An object counts as its own ancestor, so for a parent and its
// child the result is the parent.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* ta = a->transform(); ta; ta = ta->parent())
        for (Transform* tb = b->transform(); tb; tb = tb->parent())
            if (ta == tb) return ta->gameObject();
    return nullptr;
}

} // namespace

Camera* PointerEventData::enterEventCamera() const { return pointerCurrentRaycast.eventCamera.get(); }
Camera* PointerEventData::pressEventCamera() const { return pointerPressRaycast.eventCamera.get(); }

// Tracked pointers and the selection are not copied: they belong to the system that received the
// input.
EventSystem::EventSystem(const EventSystem& other)
    : Behaviour(other), pixelDragThreshold(other.pixelDragThreshold) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    auto& systems = Systems();
    // Dead entries go first, so the loop below can dereference each Ref. The earliest registered
    // system that is enabled wins.
    std::erase_if(systems, [](const Ref<EventSystem>& r) { return !r; });
    for (const Ref<EventSystem>& r : systems)
        if (r->isActiveAndEnabled()) return r.get();
    return nullptr;
}

void EventSystem::RegisterRaycaster(PointerRaycaster* raycaster) {
    auto& list = Raycasters();
    if (raycaster && std::find(list.begin(), list.end(), raycaster) == list.end()) list.push_back(raycaster);
}

void EventSystem::UnregisterRaycaster(PointerRaycaster* raycaster) { std::erase(Raycasters(), raycaster); }

void EventSystem::OnEnable() {
    UiSystem::Ensure();
    auto& systems = Systems();
    if (std::none_of(systems.begin(), systems.end(), [&](const Ref<EventSystem>& r) { return r.get() == this; }))
        systems.emplace_back(this);
}

void EventSystem::OnDisable() {
    // Handlers get their Up, EndDrag and Exit calls here, but no click, since the release counts
    // as cancelled.
    ReleaseAllPointers();
    if (selected_) SetSelectedGameObject(nullptr);
}

void EventSystem::OnDestroy() {
    std::erase_if(Systems(), [&](const Ref<EventSystem>& r) { return !r || r.get() == this; });
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // OnDeselect and OnSelect handlers may call back into this method; such nested changes are
    // ignored, so the two notifications stay paired.
    if (selecting_) return;
    if (object && (!object->alive() || !object->activeInHierarchy())) return;
    if (object == selected_.get()) return;
    selecting_ = true;
    if (GameObject* old = selected_.get())
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    // Set between the two notifications: OnDeselect still sees the old selection, OnSelect the new
    // one.
    selected_ = object;
    if (object)
        for (Selectable* s : object->GetComponents<Selectable>()) s->OnSelect();
    selecting_ = false;
}

// UI hits come before all others. Among UI hits the higher render priority, sorting order and then
// depth win; other hits go nearest first, with sorting order deciding only equal distances.
bool EventSystem::RaycastComesFirst(const RaycastResult& a, const RaycastResult& b) {
    if (a.source != b.source) return a.source == RaycastResult::Source::Ui;
    if (a.source == RaycastResult::Source::Ui) {
        if (a.renderPriority != b.renderPriority) return a.renderPriority > b.renderPriority;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    }
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.sortingOrder > b.sortingOrder;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    // Iterates over a copy, so a raycaster that registers or unregisters during the loop cannot
    // invalidate it.
    const std::vector<PointerRaycaster*> raycasters = Raycasters();
    for (PointerRaycaster* r : raycasters) r->Raycast(data, results);
    std::erase_if(results, [](const RaycastResult& r) { return !r.isValid(); });
    // Stable, so hits that tie keep the order in which the raycasters added them.
    std::stable_sort(results.begin(), results.end(), RaycastComesFirst);
    for (std::size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const PointerMap* map : {&touchPointers_, &mousePointers_}) {
        auto it = map->find(pointerId);
        if (it != map->end() && it->second->pointerEnter) return true;
    }
    return false;
}

PointerEventData* EventSystem::GetPointerEventData(int pointerId) {
    // Touches are searched first, which matters because finger 0 and the left mouse button share
    // the id 0.
    for (PointerMap* map : {&touchPointers_, &mousePointers_}) {
        auto it = map->find(pointerId);
        if (it != map->end()) return it->second.get();
    }
    return nullptr;
}

void EventSystem::Raycast(PointerEventData& data) {
    RaycastAll(data, raycastCache_);
    if (raycastCache_.empty()) data.pointerCurrentRaycast.Clear();
    else data.pointerCurrentRaycast = raycastCache_.front();
}

void EventSystem::Process() {
    if (!isActiveAndEnabled()) return;

    std::set<int> present;
    // Copy: handlers may inject input or change the touch list.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        present.insert(t.fingerId);
        bool began = t.phase == TouchPhase::Began;
        bool cancelled = t.phase == TouchPhase::Canceled;
        bool ended = t.phase == TouchPhase::Ended || cancelled;
        ProcessPointer(touchPointers_, t.fingerId, PointerEventData::InputButton::Left, t.position, began, ended,
                       cancelled);
        if (!isActiveAndEnabled()) return; // a handler switched the event system off
    }
    // A finger that vanished without an end phase ends without a click.
    std::vector<int> vanished;
    for (const auto& [id, data] : touchPointers_)
        if (!present.count(id)) vanished.push_back(id);
    // The ids were collected beforehand because ProcessPointer erases from the map. Each is looked
    // up again, as a handler for an earlier one may have ended it.
    for (int id : vanished) {
        auto it = touchPointers_.find(id);
        if (it == touchPointers_.end()) continue;
        ProcessPointer(touchPointers_, id, it->second->button, it->second->position, false, true, true);
    }

    if (!Input::mouseProducesTouch()) {
        // Indexed by button, so each button has its own id and is tracked as a separate pointer.
        static constexpr int kIds[3] = {0, -2, -3};
        Vector3 m = Input::mousePosition();
        for (int b = 0; b < 3; ++b) {
            bool down = Input::GetMouseButtonDown(b);
            bool up = Input::GetMouseButtonUp(b);
            bool held = Input::GetMouseButton(b);
            // An idle button is skipped unless its pointer is still tracked.
            if (!down && !up && !held && !mousePointers_.count(kIds[b])) continue;
            ProcessPointer(mousePointers_, kIds[b], static_cast<PointerEventData::InputButton>(b), {m.x, m.y}, down,
                           up, false);
            if (!isActiveAndEnabled()) return;
        }
    }
    ProcessScrollWheel();
}

void EventSystem::ProcessPointer(PointerMap& map, int id, PointerEventData::InputButton button, Vector2 position,
                                 bool pressed, bool released, bool cancelled) {
    auto it = map.find(id);
    if (pressed && it != map.end()) {
        // A new press on a pointer we still track: the old one's end was missed.
        std::shared_ptr<PointerEventData> stale = it->second;
        // Taken out of the map before its handlers run, so one that disables the system cannot end
        // the same pointer twice.
        map.erase(it);
        ProcessRelease(*stale, nullptr, true);
        if (!isActiveAndEnabled()) return;
        it = map.find(id);
    }
    if (it == map.end()) {
        if (!pressed) return; // held since before the event system was on: ignored until released
        auto data = std::make_shared<PointerEventData>(this);
        data->pointerId = id;
        data->position = position;
        it = map.emplace(id, std::move(data)).first;
    }
    // This second owner keeps the data alive when a handler empties the map, as disabling the
    // system does.
    std::shared_ptr<PointerEventData> hold = it->second;
    PointerEventData& data = *hold;
    data.Reset();
    data.button = button;
    // A press starts with no movement. Later, going from (10, 10) to (13, 14) gives (3, 4).
    data.delta = pressed ? Vector2{} : position - data.position;
    data.position = position;
    data.scrollDelta = {};
    Raycast(data);
    GameObject* over = data.currentObject();

    if (pressed) ProcessPress(data, over);
    // A release frame also comes through here, so its last movement reaches hover and drag before
    // Up. A cancelled pointer skips both.
    if (!pressed && !cancelled) {
        HandlePointerExitAndEnter(data, over);
        ProcessDrag(data);
    }
    // A handler that switched the event system off has already ended this pointer.
    auto tracked = map.find(id);
    // Comparing the data as well as the id catches a handler that caused the entry to be replaced
    // by a new press.
    if (tracked == map.end() || tracked->second != hold) return;
    if (released) {
        map.erase(tracked);
        ProcessRelease(data, over, cancelled);
    }
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* over) {
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    // Deselection and Enter come before Down, so a Down handler that selects its object is not
    // undone by this press.
    DeselectIfSelectionChanged(over);
    HandlePointerExitAndEnter(data, over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy(over, data, PointerEvent::Down);
    // The pointer has already been released by now, so no press or drag target may be stored on
    // it.
    if (!isActiveAndEnabled()) return; // the handler switched the event system off
    // An object that handles Click but not Down still has to become the press target, or the
    // release would never match it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(over, PointerEvent::Click);

    float now = Time::unscaledTime();
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime) ++data.clickCount;
    else data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress = pressed;
    data.rawPointerPress = over;
    data.lastPress = pressed;

    // The drag target is looked up separately, so it can be an ancestor of the press target, such
    // as a scrolling area around a button.
    data.pointerDrag = ExecuteEvents::GetEventHandler(over, PointerEvent::Drag);
    if (GameObject* drag = data.pointerDrag.get())
        ExecuteEvents::Execute(drag, data, PointerEvent::InitializePotentialDrag);
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.get();
    if (!drag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives exactly
        // 100 and does not start a drag, while (7, 8) gives 113 and does. The distance is taken
        // from the press position, so slow movement adds up.
        bool beyond = !data.useDragThreshold || (data.position - data.pressPosition).sqrMagnitude() > threshold * threshold;
        if (!beyond) return;
        ExecuteEvents::Execute(drag, data, PointerEvent::BeginDrag);
        data.dragging = true;
    }
    // A press that became a drag gives no click; a press target other than the drag target
    // is released now.
    if (GameObject* press = data.pointerPress.get(); press && press != drag) {
        ExecuteEvents::Execute(press, data, PointerEvent::Up);
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    data.eligibleForClick = false;
    // Read again because a handler above may have destroyed or released the target. BeginDrag and
    // the first Drag arrive in the same call.
    if (GameObject* target = data.pointerDrag.get()) ExecuteEvents::Execute(target, data, PointerEvent::Drag);
}

// Ends a pointer for a normal release, a cancelled or stale one, and a shutdown. Handlers hear Up,
// then Click, then EndDrag, then Exit, and the fields are cleared after EndDrag so that each
// handler before it can still read them.
void EventSystem::ProcessRelease(PointerEventData& data, GameObject* over, bool cancelled) {
    GameObject* press = data.pointerPress.get();
    ExecuteEvents::Execute(press, data, PointerEvent::Up);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler(over, PointerEvent::Click);
    // A click needs the release to resolve to the pressed object. Pressing a button's label and
    // releasing on its icon still counts, as both lead to the same handler.
    if (!cancelled && press && press == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute(press, data, PointerEvent::Click);
    if (GameObject* drag = data.pointerDrag.get(); drag && data.dragging)
        ExecuteEvents::Execute(drag, data, PointerEvent::EndDrag);

    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    data.dragging = false;
    data.pointerDrag.Reset();
    HandlePointerExitAndEnter(data, nullptr);
}

void EventSystem::ReleaseAllPointers() {
    for (PointerMap* map : {&touchPointers_, &mousePointers_}) {
        PointerMap taken;
        // The maps are emptied before any handler runs, so a nested call finds nothing left to
        // release and the loop cannot be disturbed.
        taken.swap(*map);
        for (auto& [id, data] : taken) ProcessRelease(*data, nullptr, true);
    }
}

void EventSystem::ProcessScrollWheel() {
    Vector2 wheel = Input::mouseScrollDelta();
    if (wheel.sqrMagnitude() == 0) return;
    // Scrolling needs no press, so it uses temporary data and leaves the tracked pointers alone.
    PointerEventData data(this);
    Vector3 m = Input::mousePosition();
    data.pointerId = 0;
    data.position = {m.x, m.y};
    data.scrollDelta = wheel;
    Raycast(data);
    ExecuteEvents::ExecuteHierarchy(data.currentObject(), data, PointerEvent::Scroll);
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    // Either side may be missing. `pointerEnter` also reads as null once its object is destroyed,
    // and the ancestors still listed in `hovered` must then get their Exit before the new chain is
    // entered.
    if (!newEnter || !data.pointerEnter) {
        std::vector<Ref<GameObject>> hovered;
        hovered.swap(data.hovered);
        for (const Ref<GameObject>& h : hovered) ExecuteEvents::Execute(h.get(), data, PointerEvent::Exit);
        if (!newEnter) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;

    // Moving between buttons A and B in one panel sends Exit to A and Enter to B; the panel, being
    // the shared ancestor, gets neither.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnter);
    // The chains are taken before any handler runs: handlers may reparent or destroy objects.
    auto chain = [commonRoot](GameObject* from) {
        std::vector<Ref<GameObject>> out;
        for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
            if (t->gameObject() == commonRoot) break;
            out.emplace_back(t->gameObject());
        }
        return out;
    };
    const std::vector<Ref<GameObject>> leaving = chain(data.pointerEnter.get());
    const std::vector<Ref<GameObject>> entering = chain(newEnter);
    for (const Ref<GameObject>& r : leaving) {
        GameObject* go = r.get();
        ExecuteEvents::Execute(go, data, PointerEvent::Exit);
        // Dropped as soon as it is told, so a later pass does not send it a second Exit. Dead
        // entries go along with it.
        std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return !h || h.get() == go; });
    }
    // Changed after the Exit calls and before the Enter calls, so each handler sees the object
    // that matches its event.
    data.pointerEnter = newEnter;
    for (const Ref<GameObject>& r : entering) {
        GameObject* go = r.get();
        if (!go) continue;
        ExecuteEvents::Execute(go, data, PointerEvent::Enter);
        if (!Contains(data.hovered, go)) data.hovered.emplace_back(go);
    }
}

// Clears the selection unless the press lands within the selected object. The newly pressed object
// is not selected here; that is left to its own handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* over) {
    GameObject* selectable = nullptr;
    if (over && over->alive())
        if (Selectable* s = over->GetComponentInParent<Selectable>()) selectable = s->gameObject();
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

} // namespace engine
