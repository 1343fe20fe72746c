/*
 * Turns the left button's press, hold and release into callbacks on the object hit by a ray from
 * the main camera. The object found at the press is remembered until release, so later frames cast
 * no new ray.
 */
#include "engine/ui/ColliderMouseEvents.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"

namespace engine {

namespace {

enum class MouseCall { Down, Drag, Up };

void Send(GameObject* go, MouseCall call) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return;
    // The targets are gathered as Refs before any callback runs, since a handler may destroy
    // components or change the list. Each is checked again just before its call.
    std::vector<Ref<Behaviour>> targets;
    for (Component* c : go->components())
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->Handles(Behaviour::kMouse)) targets.emplace_back(b);
    for (const Ref<Behaviour>& r : targets) {
        Behaviour* b = r.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        switch (call) {
        case MouseCall::Down: b->OnMouseDown(); break;
        case MouseCall::Drag: b->OnMouseDrag(); break;
        case MouseCall::Up: b->OnMouseUp(); break;
        }
    }
}

GameObject* ColliderUnderMouse() {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vector3 m = Input::mousePosition();
    Ray ray = camera->ScreenPointToRay({m.x, m.y, 0});
    // The search reaches as far as the camera's clip range is deep, and the culling mask limits it
    // to layers the camera draws.
    RaycastHit2D hit = Physics2D::GetRayIntersection(ray, camera->farClipPlane - camera->nearClipPlane,
                                                     static_cast<std::uint32_t>(camera->cullingMask));
    return hit ? hit.gameObject() : nullptr;
}

} // namespace

void ColliderMouseEvents::Process() {
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = ColliderUnderMouse();
        Send(pressed_.get(), MouseCall::Down);
    } else if (GameObject* go = pressed_.get(); go && Input::GetMouseButton(0)) {
        Send(go, MouseCall::Drag); // the frames after the press while held
    }
    // Not an else branch: a press and release within one frame must send both Down and Up.
    if (Input::GetMouseButtonUp(0)) {
        GameObject* go = pressed_.get();
        // Cleared before the callback, so the press is already over whatever the handler does.
        pressed_.Reset();
        Send(go, MouseCall::Up);
    }
}

} // namespace engine
