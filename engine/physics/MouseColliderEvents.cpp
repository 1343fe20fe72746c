/*
 * Turns primary button input into mouse callbacks on the object under the pointer. Update casts a
 * ray on the press, remembers the object hit, and sends the drag and release to that same object
 * wherever the pointer has moved since. Send delivers one event to the components whose callback
 * mask includes mouse events.
 */
#include "engine/physics/MouseColliderEvents.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/ModuleState.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {

struct State {
    MouseColliderEvents::ScreenRay screenRay;
    Ref<GameObject> pressed;
};

// The press and the screen ray belong to the current runtime.
State& Current() { return ModuleState<State>::Get(); }

// Bit 2 is "Ignore Raycast" in the built-in layer table.
constexpr std::uint32_t kIgnoreRaycast = 1u << 2;

enum class Kind { Down, Drag, Up };

void Send(GameObject* target, Kind kind) {
    if (!IsAlive(target) || !target->activeInHierarchy()) return;
    // The receivers are collected first because a callback may add or destroy components, which
    // would disturb a loop over the live list. The references are checked again before each call,
    // as is the object's active state.
    std::vector<Ref<Component>> components;
    for (Component* c : target->components())
        if ((c->runtimeState().callbackMask & Behaviour::kMouse) != 0) components.emplace_back(c);
    for (const Ref<Component>& ref : components) {
        auto* b = dynamic_cast<Behaviour*>(ref.get());
        if (!b || !target->activeInHierarchy()) continue;
        switch (kind) {
        case Kind::Down: b->OnMouseDown(); break;
        case Kind::Drag: b->OnMouseDrag(); break;
        case Kind::Up: b->OnMouseUp(); break;
        }
    }
}

} // namespace

void MouseColliderEvents::SetScreenRay(ScreenRay screenRay) { Current().screenRay = std::move(screenRay); }

void MouseColliderEvents::Update() {
    State& s = Current();
    if (!s.screenRay) return;
    if (Input::GetMouseButtonDown(0)) {
        Vector3 p = Input::mousePosition();
        Ray ray;
        // Cleared before the cast, so a press that hits nothing leaves no earlier object to
        // receive drags.
        s.pressed.Reset();
        if (s.screenRay(Vector2(p.x, p.y), ray)) {
            RaycastHit2D hit = Physics2D::GetRayIntersection(ray, kInfinity, ~kIgnoreRaycast);
            if (hit) {
                s.pressed = Ref<GameObject>(hit.collider->gameObject());
                Send(s.pressed.get(), Kind::Down);
            }
        }
    } else if (Input::GetMouseButton(0)) {
        Send(s.pressed.get(), Kind::Drag);
    }
    // Not part of the chain above: a press and release within one frame still sends down, then up.
    if (Input::GetMouseButtonUp(0) && s.pressed) {
        GameObject* target = s.pressed.get();
        // Cleared before the callbacks run, so they already see the press as over.
        s.pressed.Reset();
        Send(target, Kind::Up);
    }
}

} // namespace engine
