// The canvas component: painting through pointer events, stroke and tap events, the full
// picture, and each page's painting and preview kept in the data folder.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/kits/coloring/ColoringCanvas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::PixelBuffer;
using engine::Vector2;
using namespace engine::coloring;

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A page of 40 by 30 pixels whose outline is transparent except for one black column at x = 30.
// The id also names the files of the page, so tests that use different ids don't share a painting.
PagePtr MakePage(const std::string& id) {
    auto page = std::make_shared<PageConfig>();
    page->name = "Page " + id;
    page->uniqueId = id;
    auto outline = std::make_shared<PixelBuffer>(40, 30, Color32{0, 0, 0, 0});
    for (int y = 0; y < 30; ++y) outline->at(30, y) = kBlack;
    page->outline = outline;
    return page;
}

class ColoringCanvasTest : public engine::test::EngineTest {
protected:
    // The selected page is global state that outlives a test. It is cleared here and again in the
    // destructor, or a canvas could open the page of another test when it starts.
    ColoringCanvasTest() {
        engine::Screen::info().width = 800;
        engine::Screen::info().height = 600;
        ColoringKit::ClearSelectedPage();
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        root = GameObject::CreateWith<engine::RectTransform>("Canvas");
        root->AddComponent<engine::Canvas>();
        line = GameObject::Create("Line")->AddComponent<LineConfig>();
        // The canvases share this line settings object, so a test can change the tool through it
        // after making the canvas.
        line->brush.size = 4;
        line->color = {1, 0, 0, 1};
    }
    ~ColoringCanvasTest() override { ColoringKit::ClearSelectedPage(); }

    // A canvas over the screen rectangle (200, 150)-(600, 450): 10 screen pixels per page pixel.
    ColoringCanvas* MakeCanvas() {
        GameObject* go = GameObject::CreateWith<engine::RectTransform>("Page", root->transform());
        auto* rect = static_cast<engine::RectTransform*>(go->transform());
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({400, 300});
        auto* canvas = go->AddComponent<ColoringCanvas>();
        canvas->lineConfig = line;
        // Each event adds a word, so one string shows which events came, how often and in what
        // order.
        canvas->onStrokeStart.AddListener([this] { events += "start "; });
        canvas->onStrokeEnd.AddListener([this] { events += "end "; });
        canvas->onTap.AddListener([this] { events += "tap "; });
        return canvas;
    }

    // Press, four moves of a quarter of the way and release each get a frame of their own, so the
    // event system sees them one after another as it would from a real finger.
    void Drag(Vector2 from, Vector2 to) {
        engine.TouchDown(0, from);
        StepFrame();
        for (int i = 1; i <= 4; ++i) {
            engine.TouchMove(0, from + (to - from) * (i / 4.0f));
            StepFrame();
        }
        engine.TouchUp(0, to);
        StepFrame();
    }

    GameObject* root = nullptr;
    LineConfig* line = nullptr;
    std::string events;
};

TEST_F(ColoringCanvasTest, DragPaintsAStrokeAndRaisesStartAndEnd) {
    ColoringCanvas* canvas = MakeCanvas();
    ASSERT_TRUE(canvas->OpenPage(MakePage("cat")));
    // Page coordinates come from taking off the corner (200, 150) and dividing by 10: (255 - 200)
    // / 10 = 5.5 and (305 - 150) / 10 = 15.5, the middle of pixel (5, 15).
    Drag({255, 305}, {455, 305});  // page (5.5, 15.5) to (25.5, 15.5)
    EXPECT_EQ(events, "start end ");
    for (int x = 6; x <= 25; ++x) EXPECT_EQ(canvas->surface().paint().at(x, 15), kRed) << x;
    // Ten rows away from a stroke of size 4, the paint layer must still be transparent.
    EXPECT_EQ(canvas->surface().paint().at(15, 25).a, 0);
    // The displayed texture follows.
    EXPECT_EQ(canvas->paintTexture()->pixelBuffer().at(15, 15), kRed);
    EXPECT_TRUE(canvas->CanUndo());
    // Undo and redo must bring the displayed texture up to date themselves, since no frame is
    // stepped before it is read.
    canvas->Undo();
    EXPECT_EQ(canvas->paintTexture()->pixelBuffer().at(15, 15).a, 0);
    EXPECT_TRUE(canvas->CanRedo());
    canvas->Redo();
    EXPECT_EQ(canvas->paintTexture()->pixelBuffer().at(15, 15), kRed);
}

TEST_F(ColoringCanvasTest, PressWithoutDragPaintsADotAndRaisesTap) {
    ColoringCanvas* canvas = MakeCanvas();
    ASSERT_TRUE(canvas->OpenPage(MakePage("dog")));
    engine.Tap({305, 205});  // page (10.5, 5.5)
    // A press without movement raises the tap event alone, without start or end, yet it still
    // leaves a step that can be undone.
    EXPECT_EQ(events, "tap ");
    EXPECT_EQ(canvas->surface().paint().at(10, 5), kRed);
    EXPECT_TRUE(canvas->CanUndo());
}

TEST_F(ColoringCanvasTest, StickerToolPlacesTheStickerOnPress) {
    ColoringCanvas* canvas = MakeCanvas();
    ASSERT_TRUE(canvas->OpenPage(MakePage("fish")));
    auto* sticker = engine::Object::New<engine::Texture2D>(2, 2);
    sticker->Fill({0, 0, 255, 255});
    line->texture = sticker;
    line->brush.shape = BrushShape::Sticker;
    line->brush.size = 6;
    // White leaves the sticker's own colour as it is, so the pixel below can be compared with
    // plain blue.
    line->color = engine::Color::white();
    engine.Tap({405, 305});  // page (20.5, 15.5)
    EXPECT_EQ(canvas->surface().paint().at(20, 15), (Color32{0, 0, 255, 255}));
    // A sticker of size 6 around (20, 15) reaches about three pixels each way, and row 22 is seven
    // away.
    EXPECT_EQ(canvas->surface().paint().at(20, 22).a, 0);
    EXPECT_EQ(canvas->surface().history().undoCount(), 1);
}

TEST_F(ColoringCanvasTest, PressOutsideThePagePaintsNothing) {
    ColoringCanvas* canvas = MakeCanvas();
    ASSERT_TRUE(canvas->OpenPage(MakePage("owl")));
    // This point lies to the left of and below the page rectangle, so the press must neither paint
    // nor raise an event.
    engine.Tap({100, 100});
    EXPECT_FALSE(canvas->CanUndo());
    EXPECT_EQ(events, "");
}

TEST_F(ColoringCanvasTest, FullTextureIsPaperPaintAndOutline) {
    ColoringCanvas* canvas = MakeCanvas();
    ASSERT_TRUE(canvas->OpenPage(MakePage("cow")));
    // The stroke ends at page x 19.5 and the width of the brush carries it over pixel 20. It stops
    // well short of the outline column at 30.
    Drag({255, 305}, {395, 305});
    engine::Texture2D* full = canvas->GetFullTexture();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->isReadable());
    EXPECT_EQ(full->width(), 40);
    EXPECT_EQ(full->GetPixel32(20, 15), kRed);
    EXPECT_EQ(full->GetPixel32(30, 15), kBlack);  // the outline over everything
    // Neither stroke nor outline touches this pixel, so it shows the white paper.
    EXPECT_EQ(full->GetPixel32(5, 2), kWhite);
}

TEST_F(ColoringCanvasTest, PaintingIsKeptWhenThePageIsLeftAndOpenedAgain) {
    ColoringCanvas* canvas = MakeCanvas();
    // The page is selected after the canvas is made but before its first frame, which is early
    // enough because Start runs in that frame.
    ColoringKit::SetSelectedPage(MakePage("bear"));
    StepFrame();  // Start opens the selected page
    ASSERT_NE(canvas->page(), nullptr);
    Drag({255, 305}, {455, 305});
    // Leaving the page is what saves it: once the canvas has been destroyed and the frame has
    // ended, both the painting and its preview must be on disk.
    GameObject::Destroy(canvas->gameObject());
    StepFrame();

    const auto painting = ColoringKit::PaintingPath("bear");
    const auto preview = ColoringKit::IconPath("bear");
    ASSERT_TRUE(painting && preview);
    EXPECT_TRUE(engine::File::Exists(*painting));
    ASSERT_TRUE(engine::File::Exists(*preview));
    EXPECT_EQ(preview->parent_path().filename(), "icons");
    EXPECT_EQ(preview->filename(), "bear.jpg");
    PixelBuffer icon;
    ASSERT_TRUE(ColoringKit::LoadPreview("bear", icon));
    EXPECT_EQ(icon.width, ColoringKit::kIconWidth);
    EXPECT_EQ(icon.height, ColoringKit::kIconHeight);
    const Color32 middle = icon.at(165, 165);  // page (15, 15) scaled by 11
    // JPEG is lossy, so the colour is checked against limits and not for equality.
    EXPECT_GT(middle.r, 200);
    EXPECT_LT(middle.g, 60);

    // The page is still selected, so a second canvas opens it on its own and loads the saved
    // painting.
    ColoringCanvas* again = MakeCanvas();
    StepFrame();
    EXPECT_EQ(again->surface().paint().at(15, 15), kRed);
    EXPECT_FALSE(again->CanUndo());  // the history starts afresh
}

TEST_F(ColoringCanvasTest, DamagedPaintingGivesABlankPage) {
    const auto painting = ColoringKit::PaintingPath("hen");
    ASSERT_TRUE(painting);
    // Nothing has been saved for this page yet, so the folder has to be made before the damaged
    // files can be written.
    engine::Directory::Create(painting->parent_path());
    // The first text starts with a PNG signature and then breaks off into garbage, so it gets past
    // a look at the signature and must fail in decoding. The second is no image from its first
    // byte on.
    for (const std::string& bytes : {std::string("\x89PNG\r\n\x1a\n garbage", 17), std::string("not an image")}) {
        { std::ofstream(*painting, std::ios::binary) << bytes; }
        ColoringCanvas* canvas = MakeCanvas();
        ASSERT_TRUE(canvas->OpenPage(MakePage("hen")));
        EXPECT_EQ(canvas->surface().paint().at(15, 15).a, 0);
        // Destroyed at once, so the canvas is gone before the next round writes its own damaged
        // file.
        GameObject::DestroyImmediate(canvas->gameObject());
    }
    // A painting of another size (the page's art changed) is not forced onto the page either.
    ColoringKit::SavePainting("hen", PixelBuffer(8, 8, kRed));
    ColoringCanvas* canvas = MakeCanvas();
    ASSERT_TRUE(canvas->OpenPage(MakePage("hen")));
    EXPECT_EQ(canvas->surface().paint().at(5, 5).a, 0);
}

TEST_F(ColoringCanvasTest, DamagedPreviewDoesNotDecode) {
    const auto preview = ColoringKit::IconPath("pig");
    engine::Directory::Create(preview->parent_path());
    std::vector<std::uint8_t> jpeg = TurboJpegEncode(PixelBuffer(44, 33, kRed));
    ASSERT_GT(jpeg.size(), 100u);
    // Half of the file keeps a proper JPEG start but lacks the rest of the image data, so the
    // damage shows up only while decoding.
    jpeg.resize(jpeg.size() / 2);
    engine::File::WriteAllBytes(*preview, jpeg);
    PixelBuffer out(1, 1, kWhite);
    EXPECT_FALSE(ColoringKit::LoadPreview("pig", out));
    // A failed load leaves the caller's buffer as it was, here still one pixel wide.
    EXPECT_EQ(out.width, 1);
}

TEST_F(ColoringCanvasTest, UniqueIdsThatAreNotPlainNamesGetNoFile) {
    // An id becomes part of a file name, so an empty one, dots, path separators, spaces and
    // control characters give no path at all. Letters, digits, underscores and hyphens are
    // accepted, as the last check shows.
    for (const char* id : {"", "..", "../x", "a/b", "a b", "x\n"}) {
        EXPECT_FALSE(ColoringKit::IconPath(id)) << id;
        EXPECT_FALSE(ColoringKit::PaintingPath(id)) << id;
    }
    EXPECT_TRUE(ColoringKit::IconPath("animals_cat-2"));
}

TEST(ColoringKit, JpegRoundTripKeepsSizeAndColour) {
    PixelBuffer image(32, 16, kRed);
    // Row 0 is the bottom, so rows 8 to 15 are the top half. With different halves, an image that
    // came back upside down would be noticed.
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 32; ++x) image.at(x, y) = {0, 0, 255, 255};  // the top half blue
    PixelBuffer decoded;
    ASSERT_TRUE(TurboJpegDecode(TurboJpegEncode(image, 95), decoded));
    ASSERT_EQ(decoded.width, 32);
    ASSERT_EQ(decoded.height, 16);
    // The samples at rows 2 and 13 keep away from the colour edge at row 8, where compression
    // blends red and blue.
    EXPECT_GT(decoded.at(5, 2).r, 230);
    EXPECT_GT(decoded.at(5, 13).b, 200);  // rows keep their order
    EXPECT_LT(decoded.at(5, 13).r, 60);
}

} // namespace
