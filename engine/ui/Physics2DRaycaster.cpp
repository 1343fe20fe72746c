/*
 * Sends a ray from the main camera through the pointer position and appends a World2D result for
 * each collider hit that has an object. Without a main camera nothing is added, and entries
 * already in the list stay.
 */
#include "engine/ui/Physics2DRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Physics2DRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Camera* camera = Camera::main();
    if (!camera) return;
    Ray ray = camera->ScreenPointToRay({data.position.x, data.position.y, 0});
    // Limits the ray to the depth between the clip planes: near 1 and far 101 give 100.
    float reach = camera->farClipPlane - camera->nearClipPlane;
    // A layer must be in both masks to be hit.
    for (const RaycastHit2D& hit : Physics2D::GetRayIntersectionAll(ray, reach, eventMask & static_cast<std::uint32_t>(camera->cullingMask))) {
        GameObject* go = hit.gameObject();
        if (!go) continue;
        RaycastResult r;
        r.gameObject = go;
        r.module = this;
        r.source = RaycastResult::Source::World2D;
        r.eventCamera = camera;
        r.distance = hit.distance;
        // Without a renderer the order stays 0.
        if (Renderer* renderer = go->GetComponent<Renderer>()) r.sortingOrder = renderer->sortingOrder;
        r.worldPosition = ray.GetPoint(hit.distance);
        r.screenPosition = data.position;
        results.push_back(r);
    }
}

} // namespace engine
