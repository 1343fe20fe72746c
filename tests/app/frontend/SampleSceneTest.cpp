/*
 * Renders the sample scene through a headless backend and checks colours read back from captured
 * frames, then exercises the headless runner and the command-line parser on their own. The fixture
 * installs the render module, builds the scene and steps two frames before a test body starts.
 * From there a test works in a cycle: tap, step a frame, capture, compare a few chosen pixels. The
 * runner test uses no fixture and judges the run by its return code and by the PNG it leaves on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <stdlib.h>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/SampleScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineTest.h"

namespace playroom {
namespace {

using namespace engine;

// Compares red, green and blue but not alpha. With the default tolerance an expected 100 accepts
// 98 to 102, which leaves room for rounding when the float colour is converted.
bool Near(Color32 a, Color b, int tolerance = 2) {
    const Color32 c = Color32::FromColor(b);
    return std::abs(a.r - c.r) <= tolerance && std::abs(a.g - c.g) <= tolerance && std::abs(a.b - c.b) <= tolerance;
}

class SampleSceneTest : public test::EngineTest {
protected:
    SampleSceneTest() {
        // The screen has the same 1280 by 720 size as the backend, so points from the camera and
        // from the button's corners can be used directly as pixel positions in a captured frame.
        Screen::info().width = 1280;
        Screen::info().height = 720;
        render = InstallRenderModule(engine.runtime(), std::make_unique<HeadlessBackend>(1280, 720));
        scene = BuildSampleScene();
        StepFrames(2);
    }

    PixelBuffer Frame() {
        PixelBuffer frame;
        EXPECT_TRUE(render->CaptureFrame(frame));
        return frame;
    }
    // Takes the midpoint of corners 0 and 2, which lie diagonally opposite: x values of 500 and
    // 780 give 640. The result serves both as a tap position and as a pixel index. The cast is
    // unchecked, so the button must keep a RectTransform.
    Vector2 ButtonCentre() const {
        Vector3 corners[4];
        static_cast<RectTransform*>(scene.button->transform())->GetWorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }

    RenderSystem* render = nullptr;
    SampleScene scene;
};

TEST_F(SampleSceneTest, ScreenshotShowsTheSpriteTheButtonAndTheTitle) {
    const PixelBuffer frame = Frame();
    const Vector3 sun = Camera::main()->WorldToScreenPoint(scene.sprite->transform()->position());
    EXPECT_EQ(frame.at(int(sun.x), int(sun.y) + 20), (Color32{255, 214, 40, 255}));   // the disc, above the smile
    const Vector2 button = ButtonCentre();
    EXPECT_TRUE(Near(frame.at(int(button.x) - 120, int(button.y) + 40), SampleScene::kButtonColours[0]));
    EXPECT_TRUE(Near(frame.at(5, 5), SampleScene::kBackground));

    // The title's glyphs: dark pixels in the strip at the top, none in a strip without text.
    int titlePixels = 0, elsewhere = 0;
    // Rows count upwards from the bottom, so 620 to 699 is the strip near the top of the 720 rows.
    // A pixel counts as dark when its blue is below 120; more than 500 of the strip's 480 x 80 =
    // 38400 must be.
    for (int y = 620; y < 700; ++y)
        for (int x = 400; x < 880; ++x) titlePixels += frame.at(x, y).b < 120;
    // Same size and same threshold as the title strip, so a background dark enough to be counted
    // would show up here and the title count could not pass because of it alone.
    for (int y = 100; y < 180; ++y)
        for (int x = 400; x < 880; ++x) elsewhere += frame.at(x, y).b < 120;
    EXPECT_GT(titlePixels, 500);
    EXPECT_EQ(elsewhere, 0);
}

// Each tap must advance the colour by exactly one entry, from 0 on a fresh scene to 1 and then 2.
TEST_F(SampleSceneTest, ClickingTheButtonChangesItsColourAndTheSoundLoops) {
    const Vector2 button = ButtonCentre();
    const Vector2 edge{button.x - 120, button.y + 40};   // on the button, off its label
    engine.Tap(button);
    StepFrame();
    EXPECT_TRUE(Near(Frame().at(int(edge.x), int(edge.y)), SampleScene::kButtonColours[1]));
    engine.Tap(button);
    StepFrame();
    EXPECT_TRUE(Near(Frame().at(int(edge.x), int(edge.y)), SampleScene::kButtonColours[2]));
    engine.Tap({5, 5});   // off the button: no change
    StepFrame();
    EXPECT_TRUE(Near(Frame().at(int(edge.x), int(edge.y)), SampleScene::kButtonColours[2]));

    EXPECT_TRUE(scene.sound->loop());
    // A sound played once would have ended by now, so isPlaying shows that the loop really happens
    // and is not just a flag.
    StepSeconds(2.5f);   // longer than the clip
    EXPECT_TRUE(scene.sound->isPlaying());
}

TEST(HeadlessRunner, WritesTheLastFrameAsPng) {
    // The runner starts the real app, which keeps its data under XDG_DATA_HOME; keep it off the
    // developer's own data folder.
    const auto data = std::filesystem::temp_directory_path() / "playroom-headless-runner-data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    const auto path = std::filesystem::temp_directory_path() / "playroom-headless-screenshot-test.png";
    // A picture left by an earlier run would let a runner that wrote nothing pass.
    std::filesystem::remove(path);
    HeadlessOptions options;
    options.frames = 3;
    options.width = 320;
    options.height = 200;
    options.screenshotPath = path.string();
    ASSERT_EQ(RunHeadless(options), 0);
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PixelBuffer image;
    ASSERT_TRUE(DecodeImage(bytes, image));
    // 320 by 200 differs from the 1280 by 720 the command line defaults to, so a runner that
    // ignored its options would fail here.
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 200);
    // Cleared again so that the exists check below can only find a file written by the second run.
    std::filesystem::remove(path);

    options.frames = 0;   // nothing drawn: the screenshot fails and says so
    EXPECT_EQ(RunHeadless(options), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(data);
}

TEST(CommandLine, SizeAndScreenshotOptions) {
    const CommandLine ok = ParseCommandLine({"--headless", "--frames", "5", "--size", "640x480", "--screenshot", "a.png"});
    EXPECT_TRUE(ok.error.empty()) << ok.error;
    EXPECT_EQ(ok.width, 640);
    EXPECT_EQ(ok.height, 480);
    EXPECT_EQ(ok.screenshot, "a.png");
    const CommandLine defaults = ParseCommandLine({});
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    // Each entry breaks the form differently: no separator, no height, no width, a zero width, a
    // third number, a negative number, no digits. "0x10" must be read as width 0 and height 10,
    // not as a hexadecimal number.
    for (const char* bad : {"640", "640x", "x480", "0x10", "640x480x2", "-5x10", "axb"})
        EXPECT_FALSE(ParseCommandLine({"--size", bad}).error.empty()) << bad;
    // An option that ends the list without its value must give an error.
    EXPECT_FALSE(ParseCommandLine({"--size"}).error.empty());
    EXPECT_FALSE(ParseCommandLine({"--screenshot"}).error.empty());
}

} // namespace
} // namespace playroom
