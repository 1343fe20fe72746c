/*
 * Collects the UI graphics under a pointer. Raycast walks the canvases in draw order, and a fresh
 * HitCollector per canvas receives the graphics and clip rectangles from the walk. One depth
 * counter runs through all the canvases, so a graphic visited later has a higher depth. Hits are
 * appended in that order and left unsorted.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <vector>

#include "engine/render/RenderTexture.h" // Camera.h needs it complete
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

namespace {

class HitCollector : public CanvasTree::Visitor {
public:
    HitCollector(Vector2 point, const Camera* camera, const Canvas& canvas, int& depth, PointerRaycaster* module,
                 std::vector<RaycastResult>& out)
        : point_(point), camera_(camera), canvas_(canvas), depth_(depth), module_(module), out_(out) {}

    void OnGraphic(Graphic& g, float, bool blocks, bool) override {
        // Counted before any test, so rejected graphics use up a number too: if the second of
        // three is not a raycast target, the hits have depths 0 and 2.
        int depth = depth_++;
        if (!g.raycastTarget || !blocks) return;
        // Clips nest, so the point must lie inside every one now open.
        for (const Rect& clip : clips_)
            if (!clip.Contains(point_)) return;
        if (!g.Raycast(point_, camera_)) return;
        RaycastResult r;
        r.gameObject = g.gameObject();
        r.module = module_;
        r.source = RaycastResult::Source::Ui;
        r.eventCamera = const_cast<Camera*>(camera_);
        r.renderPriority = camera_ ? 0 : 1;
        r.sortingOrder = canvas_.sortingOrder;
        r.depth = depth;
        r.screenPosition = point_;
        r.worldPosition = g.transform()->position();
        // Without a camera the distance keeps its initial value.
        if (camera_) r.distance = (r.worldPosition - camera_->transform()->position()).magnitude();
        out_.push_back(r);
    }
    // Pushes and pops must pair up, or a mask would go on cutting hits from graphics outside it.
    void OnPushClip(const Rect& screen) override { clips_.push_back(screen); }
    void OnPopClip() override { clips_.pop_back(); }

private:
    Vector2 point_;
    const Camera* camera_;
    const Canvas& canvas_;
    int& depth_;
    PointerRaycaster* module_;
    std::vector<RaycastResult>& out_;
    std::vector<Rect> clips_;
};

} // namespace

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    int depth = 0;
    for (Canvas* canvas : Canvas::DrawOrder()) {
        const Camera* camera = canvas->eventCamera();
        HitCollector collector(data.position, camera, *canvas, depth, this, results);
        CanvasTree::Walk(*canvas, camera, collector);
    }
}

} // namespace engine
