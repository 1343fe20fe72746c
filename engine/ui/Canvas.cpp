/*
 * Fits root canvases to the screen or a camera's view and decides which canvases are drawn and in
 * what order. OnEnable adds a canvas to a per-runtime list and OnDisable removes it;
 * UpdateRootCanvases and DrawOrder walk that list. Root, sorting canvas and visibility are found
 * by climbing the transform parents. An active scaler runs before UpdateRootRect, so the rect is
 * computed with the factor it leaves behind.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// The current runtime's (a new runtime starts with none).
struct CanvasesList {
    std::vector<Ref<Canvas>> items;
};
std::vector<Ref<Canvas>>& Canvases() { return ModuleState<CanvasesList>::Get().items; }
} // namespace

Camera* Canvas::worldCamera() const { return worldCamera_.get(); }
void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdateRootRect();
}

void Canvas::SetScaleFactor(float value) {
    if (!(value > 0)) value = 1.0f; // a zero or NaN factor would collapse the whole UI
    if (value == scaleFactor_) return;
    scaleFactor_ = value;
    UpdateRootRect();
}

// The climb does not stop at the first hit, so the topmost canvas wins; with none above, the
// canvas is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Finds the nearest canvas, itself included, that overrides sorting or is a root. A nested canvas
// without an override sorts with that one and gets no entry of its own in DrawOrder.
const Canvas* Canvas::sortingCanvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas()))
            return c;
    return this;
}

Camera* Canvas::eventCamera() const {
    // Nested canvases follow the root's mode and camera; their own settings are ignored.
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera();
    case RenderMode::WorldSpace: return root->worldCamera() ? root->worldCamera() : Camera::main();
    }
    return nullptr;
}

// One disabled canvas on the object or above it hides the whole branch.
bool Canvas::visible() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && !c->enabled()) return false;
    return gameObject() && gameObject()->activeInHierarchy();
}

// A camera-mode canvas with no camera set counts as overlay too, which matches UpdateRootRect
// placing it by screen size.
bool Canvas::isOverlay() const { return eventCamera() == nullptr; }

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::UpdateRootRect() {
    // Callers do not check first: nested and world-space canvases keep the rect they were given.
    if (!gameObject() || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Camera* camera = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    Rect pixels = camera ? camera->pixelRect()
                         : Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    float s = scaleFactor_;
    // With both anchors on one point, the size delta is the size itself. A 1920 x 1080 screen at
    // factor 1.5 gives a 1280 x 720 rect.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({pixels.width / s, pixels.height / s});
    // Written only when different: this runs every frame and writes bump the pose version.
    auto place = [rt](Quaternion rotation, Vector3 scale, Vector3 position) {
        if (!(rt->rotation() == rotation)) rt->SetRotation(rotation);
        if (!(rt->localScale() == scale)) rt->SetLocalScale(scale);
        if (!(rt->position() == position)) rt->SetPosition(position);
    };
    if (!camera) {
        // Scaling by s makes the rect cover its pixels again, and the centred pivot puts the
        // position in the middle of the screen.
        place(Quaternion::identity(), {s, s, s}, {pixels.x + pixels.width / 2, pixels.y + pixels.height / 2, 0});
        return;
    }
    // Fill the camera's view at the plane distance.
    Transform* ct = camera->transform();
    // Height of the view in world units; orthographicSize is half of it.
    float worldHeight = camera->orthographic
                            ? 2.0f * camera->orthographicSize
                            : 2.0f * planeDistance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    // World units per canvas unit: a view 10 high, with 1000 pixels at factor 2, has 500 canvas
    // units and a scale of 0.02.
    float unit = pixels.height > 0 ? worldHeight / (pixels.height / s) : 1.0f;
    place(ct->rotation(), {unit, unit, unit}, ct->position() + ct->forward() * planeDistance);
}

void Canvas::ForceUpdateCanvases() {
    // Rects come first, so that layouts are rebuilt against the current canvas sizes.
    UpdateRootCanvases();
    LayoutRebuilder::RebuildAll();
}

void Canvas::UpdateRootCanvases() {
    // Walks a copy, so a canvas enabled or disabled meanwhile cannot invalidate the loop.
    const std::vector<Ref<Canvas>> canvases = Canvases();
    for (const Ref<Canvas>& c : canvases)
        if (Canvas* canvas = c.get(); canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas()) {
            if (CanvasScaler* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
                scaler->Handle();
            canvas->UpdateRootRect();
        }
}

std::vector<Canvas*> Canvas::DrawOrder() {
    std::vector<Canvas*> out;
    auto& list = Canvases();
    // Destroyed canvases go first, since the loop below uses each reference without a null check.
    std::erase_if(list, [](const Ref<Canvas>& r) { return !r; });
    for (const Ref<Canvas>& r : list) {
        Canvas* c = r.get();
        if (c->isActiveAndEnabled() && c->sortingCanvas() == c && c->visible()) out.push_back(c);
    }
    // The stable sort keeps list order for canvases with equal sortingOrder.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->isOverlay(), bo = b->isOverlay();
        // Overlays come last whatever their order: a camera canvas with order 100 still precedes
        // an overlay with order 0.
        if (ao != bo) return !ao;
        return a->sortingCanvas()->sortingOrder < b->sortingCanvas()->sortingOrder;
    });
    return out;
}

void Canvas::OnEnable() {
    UiSystem::Ensure();
    auto& list = Canvases();
    // A second entry would put the canvas into the draw order twice.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<Canvas>& r) { return r.get() == this; }))
        list.emplace_back(this);
    if (!rectTransform()) Debug::LogWarning("Canvas on an object without a RectTransform: " + gameObject()->name, this);
    if (CanvasScaler* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) scaler->Handle();
    UpdateRootRect();
    // Marks made while it was hidden were dropped.
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Canvas::OnDisable() {
    std::erase_if(Canvases(), [&](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

} // namespace engine
