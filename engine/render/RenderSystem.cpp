/*
 * Turns the scene into frames once per render phase. OnRender sorts the cameras by depth, draws
 * those with a target texture first, then the screen cameras, then the overlays, and closes the
 * frame on the backend. Each camera goes through RenderCamera, which fills the shared list_ by way
 * of BuildWorldDrawList and hands it to the software rasterizer for a texture or to the backend
 * for the screen. Because list_ is one scratch list for cameras and overlays, each pass clears it
 * before and after use. The system also keeps Screen in step with the backend and gives
 * RenderTexture its way to read the screen frame.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextCache.h"

namespace engine {

namespace {

// One step of a renderer's sort path: its outermost sorting group first, the renderer last.
struct SortLevel {
    // Fields stand in the order CompareLevels weighs them; unit only tells whether two paths pass
    // through the same object.
    int layer = 0;
    int order = 0;
    float distance = 0;
    int hierarchy = 0;
    const GameObject* unit = nullptr;
};

// Refers to its levels by index rather than by pointer, because the pool may reallocate while
// later renderers are added.
struct SortEntry {
    Renderer* renderer;
    std::uint32_t first, count;   // levels in the shared pool
};

// Depth-first pre-order position of every object under the given roots, scenes in handle order.
class HierarchyOrder {
public:
    // Numbers a whole scene the first time one of its objects is asked for, so later lookups are a
    // single map find. The numbers hold only for the life of this object, which is one draw list
    // build.
    int Of(const GameObject* go) {
        auto it = ordinal_.find(go);
        if (it != ordinal_.end()) return it->second;
        Index(go->transform()->root()->gameObject());
        it = ordinal_.find(go);
        return it == ordinal_.end() ? 0 : it->second;
    }

private:
    void Index(const GameObject* root) {
        const Scene scene = root->scene();
        // A second visit to the same scene renumbers nothing that is already known; it only
        // reaches objects the first pass missed.
        if (!indexedScenes_.emplace(scene.handle, true).second) {
            // Scene already indexed: the root was made since; give it a place after the rest.
            Visit(root->transform());
            return;
        }
        // Scene handles grow in creation order; offsetting by them keeps scenes apart.
        for (GameObject* r : scene.GetRootGameObjects()) Visit(r->transform());
        // The root may be absent from the scene's own list, so it is visited here to make sure it
        // gets a number.
        if (!ordinal_.count(root)) Visit(root->transform());
    }
    void Visit(const Transform* t) {
        // emplace keeps the number an object already has, yet next_ still advances, so numbers may
        // have gaps; only their order matters.
        ordinal_.emplace(t->gameObject(), next_++);
        for (const Transform* child : t->children()) Visit(child);
    }

    std::unordered_map<const GameObject*, int> ordinal_;
    std::unordered_map<int, bool> indexedScenes_;
    int next_ = 0;
};

// Negative means a draws first, and so ends up underneath. A later field counts only when the
// earlier ones tie: layer 0 with order 9 still draws before layer 1 with order 0.
int CompareLevels(const SortLevel& a, const SortLevel& b) {
    if (a.layer != b.layer) return a.layer < b.layer ? -1 : 1;
    if (a.order != b.order) return a.order < b.order ? -1 : 1;
    if (a.distance != b.distance) return a.distance > b.distance ? -1 : 1;   // farther first
    if (a.hierarchy != b.hierarchy) return a.hierarchy < b.hierarchy ? -1 : 1;
    return 0;
}

// The screen is always cleared opaque, while a target texture keeps the background's own alpha so
// it can be composited later.
Color32 ClearColour(const Camera& camera, bool screen) {
    Color32 c = render_detail::ToColor32(camera.backgroundColor);
    if (screen) c.a = 255;
    return c;
}

// Each field is cut toward zero by itself: x 10.6 with width 20.6 becomes 10 and 20, so the right
// edge lands on 30.
PixelRect ToPixelRect(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

} // namespace

// The reader captures this, which is why the destructor has to take it out again. It looks up
// backend_ at each call, so it stays right after SetBackend.
RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    RenderTexture::SetScreenFrameReader([this]() -> const PixelBuffer* {
        return backend_ ? backend_->cpuFrame() : nullptr;
    });
    SyncScreenSize();
}

RenderSystem::~RenderSystem() { RenderTexture::SetScreenFrameReader(nullptr); }

RenderSystem* RenderSystem::current() {
    Runtime* runtime = Runtime::current();
    return runtime ? runtime->GetSystem<RenderSystem>() : nullptr;
}

// The old backend is destroyed here. With null, Screen keeps its last size and OnRender does
// nothing until another backend is set.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = std::move(backend);
    SyncScreenSize();
}

// Null and repeated overlays are ignored. The pointers are not owned, and overlays draw in the
// order they were added.
void RenderSystem::AddOverlay(ScreenOverlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void RenderSystem::RemoveOverlay(ScreenOverlay* overlay) { std::erase(overlays_, overlay); }

void RenderSystem::SyncScreenSize() {
    if (!backend_) return;
    backend_->UpdateSize();
    ScreenInfo& screen = Screen::info();
    if (screen.width != backend_->width() || screen.height != backend_->height()) {
        // A safe area that covered the whole old screen grows with it: 800x600 resized to 1024x768
        // gives {0, 0, 1024, 768}. One that was set to something smaller is left as it is.
        const bool wholeSafeArea = screen.safeArea == Rect{0, 0, float(screen.width), float(screen.height)};
        screen.width = backend_->width();
        screen.height = backend_->height();
        if (wholeSafeArea) screen.safeArea = {0, 0, float(screen.width), float(screen.height)};
    }
}

// Works in three steps: collect a sort path for each visible renderer, sort the paths, then let
// the renderers add their triangles in that order.
void RenderSystem::BuildWorldDrawList(const Camera& camera, const CameraProjection& projection, DrawList& list) {
    std::vector<SortEntry> entries;
    std::vector<SortLevel> levels;
    HierarchyOrder hierarchy;
    const Vector3 eye = projection.position();
    const Vector3 forward = projection.forward();
    // Depth along the view direction, not straight-line distance, so objects on a plane facing the
    // camera tie and fall through to hierarchy order.
    auto distanceOf = [&](Vector3 p) { return Vector3::Dot(p - eye, forward); };

    std::vector<const SortingGroup*> groups;
    for (Renderer* r : Renderer::ActiveRenderers()) {
        if (!r->alive() || r->runtimeState().destroying || !r->isActiveAndEnabled()) continue;
        const GameObject* go = r->gameObject();
        if ((camera.cullingMask & (1 << (go->layer & 31))) == 0) continue;
        groups.clear();
        // Walks from the object up to its root, so groups come out innermost first; the loop below
        // reverses them.
        for (const Transform* t = go->transform(); t; t = t->parent()) {
            const SortingGroup* g = t->gameObject()->GetComponent<SortingGroup>();
            if (g && g->isActiveAndEnabled()) groups.push_back(g);
        }
        // A renderer under an outer group A and an inner group B adds three levels, A, B and
        // itself, so its count is 3.
        const auto first = static_cast<std::uint32_t>(levels.size());
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            const SortingGroup* g = *it;
            levels.push_back({SortingLayer::GetLayerValueFromID(g->sortingLayerID), g->sortingOrder,
                              distanceOf(g->transform()->position()), hierarchy.Of(g->gameObject()), g->gameObject()});
        }
        levels.push_back({SortingLayer::GetLayerValueFromID(r->sortingLayerID), r->sortingOrder,
                          distanceOf(r->sortingPosition()), hierarchy.Of(go), go});
        entries.push_back({r, first, static_cast<std::uint32_t>(levels.size()) - first});
    }
    // Paths are compared from the outermost level inward, which keeps a group together. A renderer
    // of order -10 in a group of order 5 still draws after a loose renderer of order 0, since 5 is
    // compared with 0.
    std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
        const std::uint32_t n = std::min(a.count, b.count);
        for (std::uint32_t i = 0; i < n; ++i) {
            const SortLevel& la = levels[a.first + i];
            const SortLevel& lb = levels[b.first + i];
            if (la.unit == lb.unit && i + 1 < a.count && i + 1 < b.count) continue;   // same group: look inside
            if (const int c = CompareLevels(la, lb)) return c < 0;
            // Different objects that tie in every field count as equal, and the stable sort leaves
            // them in the order they were enabled.
            if (la.unit != lb.unit) return false;
            // A group before the renderers inside it (a renderer on the group object itself).
            return a.count < b.count;
        }
        return a.count < b.count;
    });
    RenderContext context{list, projection};
    // Area of the masks on screen, worked out when a renderer first needs it.
    bool maskKnown = false;
    PixelRect maskArea;
    for (const SortEntry& e : entries) {
        const auto* sprite = dynamic_cast<const SpriteRenderer*>(e.renderer);
        // Only sprites that ask to be visible inside a mask are clipped; everything else draws
        // straight away.
        if (!sprite || sprite->maskInteraction != SpriteMaskInteraction::VisibleInsideMask) {
            e.renderer->Render(context);
            continue;
        }
        if (!maskKnown) {
            maskKnown = true;
            // One rectangle is built around all usable masks together: masks covering x 10 to 20
            // and 50 to 60 give x 10 and width 50. The infinities make the first corner win each
            // comparison.
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            for (const SpriteMask* m : SpriteMask::ActiveMasks()) {
                if (!m->alive() || !m->isActiveAndEnabled() || !m->sprite()) continue;
                const Bounds b = m->bounds();
                // Under a rolled camera, min and max alone need not project to the outermost
                // points, so the two mixed corners are projected too.
                for (const Vector3 corner : {b.min(), b.max(), Vector3{b.min().x, b.max().y, b.center.z},
                                             Vector3{b.max().x, b.min().y, b.center.z}}) {
                    const Vector2 p = projection.ToScreen(corner);
                    x0 = std::min(x0, p.x);
                    y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x);
                    y1 = std::max(y1, p.y);
                }
            }
            // Without a usable mask the bounds are still infinite and this fails. The clamp comes
            // before the cast because converting a float outside int's range is undefined, and the
            // widths still fit.
            if (x0 < x1 && y0 < y1) {
                const auto clampToInt = [](float v) { return static_cast<int>(std::clamp(std::round(v), -1.0e8f, 1.0e8f)); };
                maskArea = {clampToInt(x0), clampToInt(y0), clampToInt(x1) - clampToInt(x0), clampToInt(y1) - clampToInt(y0)};
            }
        }
        if (maskArea.empty()) continue;   // inside no mask: nothing shows
        list.PushClipRect(maskArea);
        e.renderer->Render(context);
        list.PopClipRect();
    }
}

void RenderSystem::RenderCamera(Camera& camera) {
    const CameraProjection projection = camera.projection();
    const PixelRect viewport = ToPixelRect(camera.pixelRect());
    list_.Clear();
    // The viewport is pushed first so that the whole world list is clipped to it.
    list_.PushClipRect(viewport);
    BuildWorldDrawList(camera, projection, list_);
    if (RenderTexture* target = camera.targetTexture()) {
        PixelBuffer& px = target->pixels();
        if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
            // A viewport may reach past the texture: 200x100 on a 128x64 target fills only 128x64.
            const PixelRect r = viewport.Intersect({0, 0, px.width, px.height});
            const Color32 c = ClearColour(camera, false);
            px.fillRect(r.x, r.y, r.width, r.height, c);
        }
        // Target textures are drawn on the CPU whatever the backend is; MarkDrawn then tells
        // backends that upload pixels that theirs are out of date.
        offscreen_.Draw(list_, px);
        target->MarkDrawn();
    } else if (backend_) {
        // With other clear flags the earlier pixels stay, which lets a camera draw over the one
        // before it.
        if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox)
            backend_->ClearRect(viewport, ClearColour(camera, true));
        backend_->Submit(list_);
    }
    list_.Clear();
}

void RenderSystem::OnRender() {
    if (!backend_) return;
    SyncScreenSize();
    std::vector<Camera*> cameras = Camera::allCameras();
    // Lower depth draws first; cameras of equal depth keep the order of the camera list.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Texture cameras run before the screen frame begins, so that screen cameras can show this
    // frame's textures.
    for (Camera* c : cameras)
        if (c->targetTexture()) RenderCamera(*c);
    backend_->BeginFrame();
    // Black where no camera draws; skipped when the first camera to draw clears the whole frame anyway,
    // since a full-frame clear is a good part of a software frame.
    const PixelRect frame{0, 0, backend_->width(), backend_->height()};
    const auto first = std::find_if(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture(); });
    // On an 800x600 frame, a first camera whose viewport is 400 wide does not qualify, and the
    // black clear runs.
    const bool firstClearsFrame =
        first != cameras.end() &&
        ((*first)->clearFlags == CameraClearFlags::SolidColor || (*first)->clearFlags == CameraClearFlags::Skybox) &&
        ToPixelRect((*first)->pixelRect()).Intersect(frame) == frame;
    if (!firstClearsFrame) backend_->ClearRect(frame, {0, 0, 0, 255});
    for (Camera* c : cameras)
        if (!c->targetTexture()) RenderCamera(*c);
    if (!overlays_.empty()) {
        list_.Clear();
        // The loop runs over a copy so that an overlay may add or remove overlays while drawing.
        // One removed meanwhile is still called this frame, so it must outlive the loop.
        const std::vector<ScreenOverlay*> overlays = overlays_;
        for (ScreenOverlay* o : overlays) o->DrawOverlay(list_, backend_->width(), backend_->height());
        backend_->Submit(list_);
        list_.Clear();
    }
    backend_->EndFrame();
    TextCache::Shared().EndFrame();
}

// The overlays belong to others; a later RemoveOverlay simply finds nothing to erase.
void RenderSystem::OnShutdown() { overlays_.clear(); }

// With SdlBackend this succeeds only after a capture was requested and a frame has ended since.
bool RenderSystem::CaptureFrame(PixelBuffer& out) { return backend_ && backend_->ReadFrame(out); }

Status RenderSystem::SaveScreenshot(const std::string& path) {
    PixelBuffer frame;
    if (!CaptureFrame(frame)) return Status::Error("no frame has been drawn yet");
    std::string error;
    if (!WritePngFile(frame, path, &error)) return Status::Error(error);
    return Status::Ok();
}

} // namespace engine
