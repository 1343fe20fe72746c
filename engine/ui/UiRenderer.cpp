#include "engine/ui/UiRenderer.h"

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

class GraphicDrawer : public CanvasTree::Visitor {
public:
    GraphicDrawer(DrawList& list, const Camera* camera, int& depth) : list_(list), camera_(camera), depth_(depth) {}

    void OnGraphic(Graphic& g, float groupAlpha, bool, bool drawn) override {
        if (!drawn) return;
        g.SetDepth(depth_++);
        UiDrawContext context{&list_, camera_, groupAlpha};
        g.Draw(context);
    }
    void OnPushClip(const Rect& r) override {
        int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
        int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
        list_.PushClipRect({x0, y0, x1 - x0, y1 - y0});
    }
    void OnPopClip() override { list_.PopClipRect(); }

private:
    DrawList& list_;
    const Camera* camera_;
    int& depth_;
};

} // namespace

void UiRenderer::DrawOverlay(DrawList& list, int, int) { DrawCanvases(list); }

void UiRenderer::DrawCanvases(DrawList& list) {
    int depth = 0;
    for (Canvas* canvas : Canvas::DrawOrder()) {
        const Camera* camera = canvas->eventCamera();
        GraphicDrawer drawer(list, camera, depth);
        CanvasTree::Walk(*canvas, camera, drawer);
    }
}

} // namespace engine
