#pragma once
// The event system: turns touches (and the mouse when it does not produce touches) into pointer
// events for UI graphics and world objects, keeps the selected object.
//
// Each frame, in the pointer-event phase, the current event system raycasts every pointer
// through the registered raycasters and sends enter/exit, down/up/click, potential drag,
// begin drag/drag/end drag and scroll events (see ExecuteEvents for who receives them).
// Disabled, it sends nothing; pointers held while it was switched off are ignored until they
// are released.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerRaycaster.h"

namespace engine {

class EventSystem : public Behaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other); // settings only
    ~EventSystem() override;

    // The first enabled event system (in the order they were first enabled), or null: code that
    // switches it off keeps its own reference to switch it on again.
    static EventSystem* current();

    // A press becomes a drag once the pointer moved more than this from the press position.
    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Selects only an object active in the hierarchy; null selects none.
    void SetSelectedGameObject(GameObject* object);
    bool alreadySelecting() const { return selecting_; }

    // Every hit at `data.position`: UI first (higher canvas sorting order, then the graphic
    // drawn last), then world objects (nearest first, then higher sorting order).
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    static bool RaycastComesFirst(const RaycastResult& a, const RaycastResult& b);

    // True while the pointer (a touch finger id, or 0 for the mouse) is over an object.
    bool IsPointerOverGameObject(int pointerId = 0) const;
    // The live data of a pressed pointer, or null.
    PointerEventData* GetPointerEventData(int pointerId);

    // Raycasters every event system uses (the ui system registers the UI and 2D physics ones;
    // tests may add stubs). Not owned.
    static void RegisterRaycaster(PointerRaycaster* raycaster);
    static void UnregisterRaycaster(PointerRaycaster* raycaster);

    // One frame of pointer processing; the ui system calls it on the current event system.
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Shared so that a pointer being processed survives a handler switching the system off.
    using PointerMap = std::map<int, std::shared_ptr<PointerEventData>>;

    void ProcessPointer(PointerMap& map, int id, PointerEventData::InputButton button, Vector2 position,
                        bool pressed, bool released, bool cancelled);
    void ProcessPress(PointerEventData& data, GameObject* over);
    void ProcessRelease(PointerEventData& data, GameObject* over, bool cancelled);
    void ProcessDrag(PointerEventData& data);
    void ProcessScrollWheel();
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* over);
    void Raycast(PointerEventData& data);
    // Ends every tracked pointer: up to the press target (no click), end drag, exit.
    void ReleaseAllPointers();

    PointerMap touchPointers_;
    PointerMap mousePointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    mutable std::vector<RaycastResult> raycastCache_;
};

} // namespace engine
