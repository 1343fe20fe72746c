/*
 * Renders UI into an 800 by 600 headless frame and checks single pixels to see which graphic ended
 * up on top, clipped, filled, faded or textured. Tests build a canvas with flat colours, change
 * one property, and read the result through PixelAt, which advances the engine each time. Most
 * shapes are sampled at points on either side of an expected edge, so moving a shape means moving
 * its sample points as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/support/ui/UiTestSupport.h"

namespace engine::test {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

class CanvasDrawTest : public UiTest {
protected:
    CanvasDrawTest() {
        render = engine.runtime().AddSystem(std::make_unique<RenderSystem>(std::make_unique<HeadlessBackend>(800, 600, 1)));
    }

    // Steps a frame before capturing, so changes made since the last call are in the picture. A
    // point outside the frame gives a default Color32, and a failed capture fails the test without
    // stopping it.
    Color32 PixelAt(int x, int y) {
        StepFrame();
        PixelBuffer frame;
        EXPECT_TRUE(render->CaptureFrame(frame));
        if (!frame.contains(x, y)) return {};
        return frame.at(x, y);
    }
    // Compares red, green and blue exactly and ignores alpha, so it suits flat opaque areas; faded
    // pixels need a tolerance instead.
    static bool Is(Color32 c, Color expected) {
        Color32 e = Color32::FromColor(expected);
        return c.r == e.r && c.g == e.g && c.b == e.b;
    }
    Image* Coloured(const char* name, Transform* parent, Vector2 centre, Vector2 size, Color colour) {
        Image* image = MakeImage(name, parent, centre, size);
        image->SetColor(colour);
        return image;
    }

    RenderSystem* render = nullptr;
};

TEST_F(CanvasDrawTest, CanvasesDrawInSortingOrderAndGraphicsInHierarchyOrder) {
    Canvas* back = MakeCanvas(0, "Back");
    Canvas* front = MakeCanvas(1, "Front");
    Coloured("Red", back->transform(), {100, 100}, {40, 40}, kRed);
    Coloured("Blue", front->transform(), {100, 100}, {40, 40}, kBlue);
    Coloured("Under", back->transform(), {300, 100}, {40, 40}, kRed);
    Coloured("Over", back->transform(), {300, 100}, {40, 40}, kGreen); // later sibling draws on top
    EXPECT_TRUE(Is(PixelAt(100, 100), kBlue));
    EXPECT_TRUE(Is(PixelAt(300, 100), kGreen));

    front->sortingOrder = -1;
    EXPECT_TRUE(Is(PixelAt(100, 100), kRed));
    back->SetEnabled(false);
    EXPECT_TRUE(Is(PixelAt(100, 100), kBlue));
    EXPECT_FALSE(Is(PixelAt(300, 100), kGreen)) << "a disabled canvas draws nothing";
}

TEST_F(CanvasDrawTest, NestedCanvasWithItsOwnSortingDrawsByItsOrder) {
    Canvas* a = MakeCanvas(0, "A");
    Canvas* b = MakeCanvas(5, "B");
    Coloured("BlueOnB", b->transform(), {100, 100}, {40, 40}, kBlue);
    // Popup is stretched over the whole of A, so positions inside it, counted from its bottom left
    // corner, equal screen pixels.
    RectTransform* popup = MakeRect("Popup", a->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Canvas* nested = popup->gameObject()->AddComponent<Canvas>();
    Coloured("RedInNested", popup, {100, 100}, {40, 40}, kRed);
    EXPECT_TRUE(Is(PixelAt(100, 100), kBlue)) << "drawn with its root canvas A, below B";
    nested->overrideSorting = true;
    nested->sortingOrder = 10;
    EXPECT_TRUE(Is(PixelAt(100, 100), kRed)) << "sorts on its own above B";
    nested->SetEnabled(false);
    EXPECT_TRUE(Is(PixelAt(100, 100), kBlue));
    // PixelAt steps another frame, so this checks that the content stays hidden on the next frame
    // too.
    EXPECT_TRUE(Is(PixelAt(100, 100), kBlue)) << "a disabled nested canvas hides its content";
}

TEST_F(CanvasDrawTest, MaskClipsChildrenToItsRectangle) {
    Canvas* canvas = MakeCanvas();
    Image* panel = Coloured("Panel", canvas->transform(), {300, 300}, {40, 40}, kRed);
    panel->gameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    // The child spans 200 to 400 on both axes but the mask only 280 to 320, so (330, 300) and
    // (250, 250) lie on the child and are cut off by the mask alone.
    Coloured("Child", panel->transform(), {20, 20}, {200, 200}, kGreen);
    EXPECT_TRUE(Is(PixelAt(300, 300), kGreen));
    EXPECT_FALSE(Is(PixelAt(330, 300), kGreen)) << "outside the mask";
    EXPECT_FALSE(Is(PixelAt(250, 250), kGreen));
}

TEST_F(CanvasDrawTest, FilledImageDrawsTheFilledPartOnly) {
    Canvas* canvas = MakeCanvas();
    Image* bar = Coloured("Bar", canvas->transform(), {500, 100}, {100, 20}, kRed);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    // The bar spans x 450 to 550; half filled from the left it ends at 500, between the two
    // sampled points.
    bar->SetFillAmount(0.5f);
    EXPECT_TRUE(Is(PixelAt(470, 100), kRed));
    EXPECT_FALSE(Is(PixelAt(530, 100), kRed));

    bar->fillOrigin = static_cast<int>(Image::OriginHorizontal::Right);
    EXPECT_FALSE(Is(PixelAt(470, 100), kRed));
    EXPECT_TRUE(Is(PixelAt(530, 100), kRed));

    Image* dial = Coloured("Dial", canvas->transform(), {200, 400}, {100, 100}, kBlue);
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360; // from the bottom, clockwise: the left half first
    dial->SetFillAmount(0.5f);
    EXPECT_TRUE(Is(PixelAt(170, 400), kBlue));
    EXPECT_FALSE(Is(PixelAt(230, 400), kBlue));
    // Three quarters clockwise from the bottom cover bottom left, top left and top right.
    dial->SetFillAmount(0.75f);
    EXPECT_TRUE(Is(PixelAt(230, 430), kBlue)) << "top right quarter";
    EXPECT_FALSE(Is(PixelAt(230, 370), kBlue)) << "bottom right quarter";
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaAndRendererAlphaFadeTheGraphic) {
    Canvas* canvas = MakeCanvas();
    Image* image = Coloured("Image", canvas->transform(), {100, 100}, {40, 40}, Color::white());
    Color32 background = PixelAt(400, 300);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0;
    Color32 hidden = PixelAt(100, 100);
    EXPECT_EQ(hidden.r, background.r);
    // Group alpha goes back to 1 so that the renderer's 0.5 is the only fade; white then mixes
    // with the background to (255 + background) / 2.
    group->alpha = 1;
    image->canvasRenderer().SetAlpha(0.5f);
    Color32 half = PixelAt(100, 100);
    EXPECT_NEAR(half.r, (255 + background.r) / 2, 3);
}

// A 2×1 texture: red on the left, blue on the right (point-sampled).
Texture2D* RedBlue() {
    auto* t = Object::New<Texture2D>(2, 1);
    // Point filtering keeps each texel flat; a blend of red and blue would fail the exact
    // comparison in Is.
    t->filterMode = FilterMode::Point;
    t->SetPixel(0, 0, kRed);
    t->SetPixel(1, 0, kBlue);
    t->Apply();
    return t;
}

TEST_F(CanvasDrawTest, ImageShowsItsSpritesPartOfTheTexture) {
    Canvas* canvas = MakeCanvas();
    Image* image = MakeImage("Image", canvas->transform(), {100, 100}, {40, 40});
    // The sprite takes only the right texel, so both sides are blue; the whole texture would show
    // red at x = 90.
    image->SetSprite(Sprite::Create(RedBlue(), {1, 0, 1, 1}, {0.5f, 0.5f}));
    EXPECT_TRUE(Is(PixelAt(90, 100), kBlue));
    EXPECT_TRUE(Is(PixelAt(110, 100), kBlue));
}

TEST_F(CanvasDrawTest, RawImageUsesItsUvRectAndMaterialOffset) {
    Canvas* canvas = MakeCanvas();
    auto* raw = MakeRect("Raw", canvas->transform(), {0, 0}, {0, 0}, {100, 100}, {40, 40})
                    ->gameObject()->AddComponent<RawImage>();
    raw->SetTexture(RedBlue());
    raw->uvRect = {0, 0, 0.5f, 1};
    EXPECT_TRUE(Is(PixelAt(110, 100), kRed));
    // The offset moves the sampled u range from 0..0.5 to 0.5..1, so the same rectangle turns from
    // red to blue.
    raw->material()->SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_TRUE(Is(PixelAt(90, 100), kBlue));
}

TEST_F(CanvasDrawTest, TextDrawsInsideItsRectangle) {
    if (TextCache::Shared().Layout("Hi", TextStyle{}).width == 0) GTEST_SKIP() << "no default font";
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect("Box", canvas->transform(), {0, 0}, {0, 0}, {400, 300}, {200, 60});
    auto* text = box->gameObject()->AddComponent<Text>();
    text->SetText("HHHH");
    text->SetFontSize(40);
    text->alignment = TextAnchor::MiddleCenter;
    text->SetColor(kGreen);
    StepFrame();
    PixelBuffer frame;
    ASSERT_TRUE(render->CaptureFrame(frame));
    int inside = 0, outside = 0;
    // The box covers x 300 to 499 and y 270 to 329. The thresholds count strongly green pixels and
    // leave out the faintest glyph edges; a single counted pixel outside the box fails the test.
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (frame.at(x, y).g > 128 && frame.at(x, y).r < 64) (x >= 300 && x < 500 && y >= 270 && y < 330 ? inside : outside)++;
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace engine::test
