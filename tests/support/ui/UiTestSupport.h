#pragma once
// Helpers for ui tests: a screen of known size, overlay canvases, rect objects and a pointer
// event log.

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

class UiTest : public EngineTest {
protected:
    UiTest() {
        Screen::info().width = 800;
        Screen::info().height = 600;
    }

    // An overlay canvas covering the 800×600 screen (canvas units are pixels).
    Canvas* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        Canvas* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    static RectTransform* MakeRect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 anchored, Vector2 sizeDelta, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchored);
        return rt;
    }

    // An image of `size` centred `centre` from the parent's lower-left corner (screen pixels
    // when the parent is an overlay canvas at scale 1).
    static Image* MakeImage(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
        RectTransform* rt = MakeRect(name, parent, {0, 0}, {0, 0}, centre, size);
        return rt->gameObject()->AddComponent<Image>();
    }

    EventSystem* MakeEventSystem() { return GameObject::Create("EventSystem")->AddComponent<EventSystem>(); }

    void Press(Vector2 p, int finger = 0) {
        engine.TouchDown(finger, p);
        StepFrame();
    }
    void Move(Vector2 p, int finger = 0) {
        engine.TouchMove(finger, p);
        StepFrame();
    }
    void Release(Vector2 p, int finger = 0) {
        engine.TouchUp(finger, p);
        StepFrame();
    }
};

// Pointer events as "object:event" lines.
inline std::vector<std::string>& EventLog() {
    static std::vector<std::string> log;
    return log;
}

inline void LogEvent(const Component* c, const char* event) { EventLog().push_back(c->gameObject()->name + ":" + event); }

// Handles press, release and click only.
class ClickRecorder : public Behaviour {
public:
    void OnPointerDown(PointerEventData&) override { LogEvent(this, "down"); }
    void OnPointerUp(PointerEventData&) override { LogEvent(this, "up"); }
    void OnPointerClick(PointerEventData&) override { LogEvent(this, "click"); }
};

// Handles the drag events only.
class DragRecorder : public Behaviour {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { LogEvent(this, "potential"); }
    void OnBeginDrag(PointerEventData&) override { LogEvent(this, "begin"); }
    void OnDrag(PointerEventData&) override { LogEvent(this, "drag"); }
    void OnEndDrag(PointerEventData&) override { LogEvent(this, "end"); }
};

class HoverRecorder : public Behaviour {
public:
    void OnPointerEnter(PointerEventData&) override { LogEvent(this, "enter"); }
    void OnPointerExit(PointerEventData&) override { LogEvent(this, "exit"); }
};

} // namespace engine::test
