#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

// Where drawing can still leave pixels: the screen, narrowed by each mask entered. Unbounded (all
// passes) while neither the screen size nor a mask is known.
struct VisibleArea {
    bool bounded = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    VisibleArea Within(float ax0, float ay0, float ax1, float ay1) const {
        if (!bounded) return {true, ax0, ay0, ax1, ay1};
        return {true, std::max(x0, ax0), std::max(y0, ay0), std::min(x1, ax1), std::min(y1, ay1)};
    }
    // A pixel of margin keeps the edge pixels of graphics that only touch the area.
    bool Misses(const Rect& r) const {
        return bounded && (r.xMax() < x0 - 1 || r.xMin() > x1 + 1 || r.yMax() < y0 - 1 || r.yMin() > y1 + 1);
    }
};

class GraphicDrawer : public CanvasTree::Visitor {
public:
    GraphicDrawer(DrawList& list, const Camera* camera, int& depth, VisibleArea screen)
        : list_(list), camera_(camera), depth_(depth) {
        areas_.push_back(screen);
    }

    void OnGraphic(Graphic& g, float groupAlpha, bool, bool drawn) override {
        if (!drawn) return;
        g.SetDepth(depth_++);
        // Overlay canvases only, whose rectangles map to the screen without a projection: the rows
        // of a long scroll list outside its mask or below the screen's edge add no triangles.
        if (!camera_ && areas_.back().bounded && g.DrawsInsideRect()) {
            RectTransform* rt = g.rectTransform();
            if (rt && areas_.back().Misses(RectTransformUtility::ScreenRect(rt, nullptr))) return;
        }
        UiDrawContext context{&list_, camera_, groupAlpha};
        g.Draw(context);
    }

    void OnPushClip(const Rect& r) override {
        int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
        int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
        list_.PushClipRect({x0, y0, x1 - x0, y1 - y0});
        areas_.push_back(areas_.back().Within(float(x0), float(y0), float(x1), float(y1)));
    }
    void OnPopClip() override {
        list_.PopClipRect();
        if (areas_.size() > 1) areas_.pop_back();
    }

private:
    DrawList& list_;
    const Camera* camera_;
    int& depth_;
    std::vector<VisibleArea> areas_;
};

} // namespace

void UiRenderer::DrawOverlay(DrawList& list, int screenWidth, int screenHeight) {
    DrawCanvases(list, screenWidth, screenHeight);
}

void UiRenderer::DrawCanvases(DrawList& list, int screenWidth, int screenHeight) {
    VisibleArea screen;
    if (screenWidth > 0 && screenHeight > 0)
        screen = {true, 0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    int depth = 0;
    for (Canvas* canvas : Canvas::DrawOrder()) {
        const Camera* camera = canvas->eventCamera();
        GraphicDrawer drawer(list, camera, depth, screen);
        CanvasTree::Walk(*canvas, camera, drawer);
    }
}

} // namespace engine
