// Graphics outside the screen and outside their masks add no triangles, and the frame's pixels
// stay those of drawing everything.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

// Every graphic drawn, with the masks' clip rectangles: the frame without any leaving out.
class DrawEverything : public CanvasTree::Visitor {
public:
    explicit DrawEverything(DrawList& list) : list_(list) {}
    void OnGraphic(Graphic& g, float groupAlpha, bool, bool drawn) override {
        if (!drawn) return;
        UiDrawContext context{&list_, nullptr, groupAlpha};
        g.Draw(context);
    }
    void OnPushClip(const Rect& r) override {
        const int x0 = static_cast<int>(std::floor(r.xMin())), y0 = static_cast<int>(std::floor(r.yMin()));
        const int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
        list_.PushClipRect({x0, y0, x1 - x0, y1 - y0});
    }
    void OnPopClip() override { list_.PopClipRect(); }

private:
    DrawList& list_;
};

class OffscreenCullingTest : public UiTest {
protected:
    OffscreenCullingTest() {
        canvas = MakeCanvas();
        // A masked scroll view: 300×200 at (250..550, 200..400), its content a column of rows.
        view = MakeRect("View", canvas->transform(), {0, 0}, {0, 0}, {400, 300}, {300, 200});
        view->gameObject()->AddComponent<RectMask2D>();
        content = MakeRect("Content", view, {0, 1}, {0, 1}, {0, 0}, {300, 2000}, {0, 1});
        for (int i = 0; i < 60; ++i) {
            Image* row = MakeImage(("Row" + std::to_string(i)).c_str(), content, {150, -15.0f - 33.0f * i}, {280, 30});
            row->SetColor({static_cast<float>(i % 5) / 4, static_cast<float>(i % 7) / 6, 1, 1});
        }
        // Unmasked images: one past each screen edge, one across an edge, one turned across the top.
        MakeImage("Left", canvas->transform(), {-50, 300}, {40, 40})->SetColor({1, 0, 0, 1});
        MakeImage("Above", canvas->transform(), {400, 660}, {40, 40})->SetColor({0, 1, 0, 1});
        MakeImage("Across", canvas->transform(), {790, 100}, {60, 60})->SetColor({1, 1, 0, 1});
        Image* turned = MakeImage("Turned", canvas->transform(), {100, 615}, {80, 10});
        turned->SetColor({0, 1, 1, 1});
        turned->transform()->SetLocalEulerAngles({0, 0, 60});
        StepFrame();
    }

    struct Frame {
        std::size_t vertices = 0;
        PixelBuffer pixels{800, 600, {0, 0, 0, 255}};
    };
    static Frame Draw(const DrawList& list) {
        Frame f;
        f.vertices = list.vertices().size();
        SoftwareRasterizer::DrawSerial(list, f.pixels);
        return f;
    }
    Frame Culled() {
        DrawList list;
        UiRenderer::DrawCanvases(list, 800, 600);
        return Draw(list);
    }
    Frame Everything() {
        DrawList list;
        DrawEverything visitor(list);
        CanvasTree::Walk(*canvas, nullptr, visitor);
        return Draw(list);
    }
    static std::size_t DifferingPixels(const Frame& a, const Frame& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.pixels.pixels.size(); ++i) {
            const Color32 p = a.pixels.pixels[i], q = b.pixels.pixels[i];
            n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
        return n;
    }

    Canvas* canvas = nullptr;
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(OffscreenCullingTest, HiddenRowsAddNoTrianglesAndThePixelsStayTheSame) {
    // Scrolled to the top, half way (rows cut by both mask edges) and past the end.
    for (const float scrolled : {0.0f, 716.5f, 1900.0f}) {
        SCOPED_TRACE("scrolled " + std::to_string(scrolled));
        content->SetAnchoredPosition({0, scrolled});
        StepFrame();
        const Frame culled = Culled();
        const Frame everything = Everything();
        EXPECT_EQ(DifferingPixels(culled, everything), 0u);
        // Of 60 rows at most 8 show in the 200-pixel view; the images off the screen go too.
        EXPECT_LT(culled.vertices * 4, everything.vertices);
    }
}

TEST_F(OffscreenCullingTest, WithoutAScreenSizeOnlyMasksLeaveGraphicsOut) {
    DrawList unbounded;
    UiRenderer::DrawCanvases(unbounded);
    DrawList screen;
    UiRenderer::DrawCanvases(screen, 800, 600);
    // The two images wholly off the screen are drawn when the screen is not known.
    EXPECT_GT(unbounded.vertices().size(), screen.vertices().size());
    EXPECT_EQ(Draw(unbounded).pixels.pixels.size(), Draw(screen).pixels.pixels.size());
    EXPECT_EQ(DifferingPixels(Draw(unbounded), Draw(screen)), 0u);
}

} // namespace
} // namespace engine::test
