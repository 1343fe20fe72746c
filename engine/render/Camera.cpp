/*
 * Keeps the enabled cameras in one list per runtime and turns a camera's settings into target
 * pixels and projections. OnEnable and OnDisable maintain the list, with listed_ telling whether
 * this camera is in it; main and allCameras read it and skip cameras that are dead or being
 * destroyed. Point and ray conversions build a fresh projection from the transform, pixelRect and
 * aspect on each call, so they follow changes made since the last one.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct ListedList {
    std::vector<Camera*> items;
};
std::vector<Camera*>& Listed() { return ModuleState<ListedList>::Get().items; }
} // namespace

// A copy starts outside the list even when its source is in it, because the list holds addresses;
// its own OnEnable adds it.
Camera::Camera(const Camera& other)
    : Behaviour(other), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      fieldOfView(other.fieldOfView), nearClipPlane(other.nearClipPlane), farClipPlane(other.farClipPlane),
      backgroundColor(other.backgroundColor), clearFlags(other.clearFlags), depth(other.depth),
      cullingMask(other.cullingMask), rect(other.rect), targetTexture_(other.targetTexture_),
      aspectOverride_(other.aspectOverride_), listed_(false) {}

Camera::~Camera() {
    // The list holds bare pointers, so a camera destroyed while still listed must take itself out.
    if (listed_) std::erase(Listed(), this);
}

void Camera::OnEnable() {
    if (listed_) return;
    auto& list = Listed();
    // Kept in creation order so that "first" means the oldest camera.
    auto at = std::upper_bound(list.begin(), list.end(), this,
                               [](const Camera* a, const Camera* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    list.insert(at, this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (!listed_) return;
    std::erase(Listed(), this);
    listed_ = false;
}

Camera* Camera::main() {
    for (Camera* c : Listed())
        if (c->alive() && !c->runtimeState().destroying && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    // A separate vector lets the caller enable or disable cameras while walking the result.
    std::vector<Camera*> out;
    for (Camera* c : Listed())
        if (c->alive() && !c->runtimeState().destroying) out.push_back(c);
    return out;
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

Rect Camera::pixelRect() const {
    float w, h;
    if (const RenderTexture* t = targetTexture_.get()) {
        w = static_cast<float>(t->width());
        h = static_cast<float>(t->height());
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    // Clamps the edges rather than the size: x = -0.5 with width 1 gives edges 0 and 0.5, so half
    // the target's width.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {std::round(x0 * w), std::round(y0 * h), std::round((x1 - x0) * w), std::round((y1 - y0) * h)};
}

float Camera::aspect() const {
    // Zero or a negative override counts as none; a rect without height yields 1 instead of
    // dividing by zero.
    if (aspectOverride_ > 0) return aspectOverride_;
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

CameraProjection Camera::projection() const {
    const Transform* t = transform();
    return CameraProjection(t->position(), t->rotation(), orthographic, orthographicSize, fieldOfView, aspect(),
                            pixelRect());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const CameraProjection p = projection();
    return p.ViewportToRay(p.ScreenToViewport(screen), nearClipPlane);
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const { return projection().ViewportToRay(viewport, nearClipPlane); }

void Camera::Render() {
    if (RenderSystem* system = RenderSystem::current()) system->RenderCamera(*this);
}

} // namespace engine
