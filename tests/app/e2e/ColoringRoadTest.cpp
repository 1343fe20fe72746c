// The coloring book through the real app, headless, by input only: from the menu to a page,
// a stroke, undo, redo, a saved picture, back to the menu; the page opened again still shows
// the stroke.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/device/DiskSpace.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "src/minigames/coloring/SelectionPagesController.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = PLAYROOM_CONTENT_DATA;

class ColoringRoad : public ::testing::Test {
protected:
    ColoringRoad() {
        render = engine::InstallRenderModule(app.runtime(), std::make_unique<engine::HeadlessBackend>(1280, 720));
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        // The book is built in: nothing is downloaded, so no content server is needed.
        playroom::content::RegisterPlayroomContent({kData / "builtin", "http://127.0.0.1:9"});
        engine::DiskSpace::SetOverride(10000);
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    ~ColoringRoad() override { engine::DiskSpace::SetOverride(std::nullopt); }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Simulated frames of 50 ms (waiting needs no finer steps) until `done`; false after 60
    // simulated seconds.
    bool StepUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 1200; ++frame) {
            if (done()) return true;
            app.StepFrame(kWaitFrame);
        }
        return done();
    }
    void Wait(float seconds) { app.StepSeconds(seconds, kWaitFrame); }
    static constexpr float kWaitFrame = 0.05f;

    void Tap(engine::Vector2 p) { road::Tap(app, p); }

    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) { road::Drag(app, from, to, steps); }

    engine::PixelBuffer Frame() {
        engine::PixelBuffer frame;
        render->CaptureFrame(frame);
        return frame;
    }

    static float Difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const engine::Color32 p = a.at(x, y), q = b.at(x, y);
                sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
                ++n;
            }
        return static_cast<float>(sum / n / 255.0);
    }

    // Swipes the carousel until the coloring tile is in the middle, then taps it.
    void OpenTheBookFromTheMenu() {
        ASSERT_TRUE(StepUntil([] { return Scene() == "Menu" && MenuSwipe::instance.get(); }));
        road::AcceptPrivacyNotice(app);  // shown at the first start only
        Wait(1.5f);
        MenuSwipe* menu = MenuSwipe::instance.get();
        int coloring = -1;
        for (std::size_t i = 0; i < menu->gamePlatforms.size(); ++i)
            if (menu->gamePlatforms[i] && menu->gamePlatforms[i]->GameName() == "coloring") coloring = static_cast<int>(i);
        ASSERT_GE(coloring, 0);
        const int count = static_cast<int>(menu->gamePlatforms.size());
        for (int swipes = 0; MenuSwipe::currentId != coloring && swipes < 10; ++swipes) {
            // A slow swipe by about one tile, towards the nearer side.
            const bool next = ((coloring - MenuSwipe::currentId) % count + count) % count <= count / 2;
            if (next) Drag({900, 390}, {610, 390}, 40);
            else Drag({380, 390}, {670, 390}, 40);
            Wait(1.5f);
        }
        ASSERT_EQ(MenuSwipe::currentId, coloring);
        Tap({640, 390});
        ASSERT_TRUE(StepUntil([] { return Scene() == "coloring_start"; })) << Scene();
        ASSERT_TRUE(StepUntil([] {
            engine::GameObject* strip = engine::GameObject::Find("Strip");
            auto* pages = strip ? strip->GetComponent<Coloring::Scripts::SelectionPagesController>() : nullptr;
            return pages && pages->canTap;
        }));
    }

    // Taps a page button of the current section.
    void OpenPage(const std::string& name) {
        engine::GameObject* button = engine::GameObject::Find("Page_" + name);
        ASSERT_NE(button, nullptr);
        const engine::Vector2 at = engine::RectTransformUtility::WorldToScreenPoint(engine::Camera::main(), button->transform()->position());
        Tap(at);
        ASSERT_TRUE(StepUntil([] { return Scene() == "coloring_paint"; })) << Scene();
        Wait(1.0f);
    }

    engine::test::HeadlessRuntime app{[] {
        engine::RuntimeOptions options;
        options.screen.width = 1280;
        options.screen.height = 720;
        options.screen.safeArea = {0, 0, 1280, 720};
        options.echoLog = false;
        return options;
    }()};
    engine::RenderSystem* render = nullptr;
};

TEST_F(ColoringRoad, PaintUndoRedoSaveLeaveAndFindThePaintingAgain) {
    OpenTheBookFromTheMenu();
    OpenPage("cat");

    // A stroke across the page changes the pixels under it.
    const engine::PixelBuffer blank = Frame();
    Drag({450, 380}, {850, 380}, 20);
    app.StepFrames(2);
    const engine::PixelBuffer painted = Frame();
    EXPECT_GT(Difference(blank, painted, 460, 375, 840, 385), 0.3f);
    EXPECT_LT(Difference(blank, painted, 460, 200, 840, 210), 0.01f);  // and nothing far from it

    Tap({170, 45});  // undo
    EXPECT_LT(Difference(blank, Frame(), 460, 375, 840, 385), 0.01f);
    Tap({270, 45});  // redo
    EXPECT_LT(Difference(painted, Frame(), 460, 375, 840, 385), 0.01f);

    // Save: the picture lands in the gallery as a 1024x768 PNG.
    Tap({170, 665});
    const fs::path album = fs::path(app.persistentDataPath()) / "gallery" / "DCIM" / "Pictures";
    ASSERT_TRUE(fs::exists(album));
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(album)) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].filename().string().rfind("Picture_", 0), 0u);
    EXPECT_EQ(pictures[0].extension(), ".png");
    engine::PixelBuffer picture;
    ASSERT_TRUE(engine::DecodeImage(engine::File::ReadAllBytes(pictures[0]), picture));
    EXPECT_EQ(picture.width, 1024);
    EXPECT_EQ(picture.height, 768);
    Wait(3.0f);

    // Back to the pages, then home to the menu.
    Tap({60, 660});
    ASSERT_TRUE(StepUntil([] { return Scene() == "coloring_start"; })) << Scene();
    Wait(1.5f);
    Tap({80, 640});
    ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; })) << Scene();

    // The page opened again shows the stroke.
    OpenTheBookFromTheMenu();
    OpenPage("cat");
    EXPECT_LT(Difference(painted, Frame(), 460, 375, 840, 385), 0.02f);
    EXPECT_GT(Difference(blank, Frame(), 460, 375, 840, 385), 0.3f);
}

} // namespace
