#pragma once
// The app with its content and a local content server, headless at 1280x720, for the roads through
// the cars game; the helpers drive it through input only.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/device/DiskSpace.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "src/shell/menu/MenuSwipe.h"
#include "tests/app/e2e/RoadSupport.h"
#include "tests/support/HeadlessRuntime.h"
#include "tools/playroom-server/PlayroomServer.h"

namespace road {

class CarsRoadFixture : public ::testing::Test {
protected:
    CarsRoadFixture() {
        // The menu's page outlives scene loads by design; another road through the app may have moved it.
        MenuSwipe::currentId = 0;
        MenuSwipe::IsFromGames = false;
        render = engine::InstallRenderModule(app.runtime(), std::make_unique<engine::HeadlessBackend>(1280, 720));
        server.ServeContent(ContentData() / "server");
        int port = server.Start();
        engine::Content::Configure({"", app.dataFolder() / "cache", {}});
        playroom::content::RegisterPlayroomContent({ContentData() / "builtin", "http://127.0.0.1:" + std::to_string(port)});
        engine::DiskSpace::SetOverride(10000);
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
    }
    ~CarsRoadFixture() override {
        engine::DiskSpace::SetOverride(std::nullopt);
        server.Stop();
    }

    static std::string Scene() { return engine::SceneManager::GetActiveScene().name(); }

    // Long stretches run in coarse frames: the physics keeps its own step, and the sanitizer build
    // draws far fewer frames.
    static constexpr float kCoarseFrame = 0.05f;
    void Wait(float seconds) { app.StepSeconds(seconds, kCoarseFrame); }

    // Frames until `done`, with real time for the HTTP threads; false after 20 s.
    // The bound only ends a hang: a sanitized build on a busy machine takes its time.
    bool StepUntil(const std::function<bool()>& done) { return road::StepUntil(app, done, std::chrono::seconds(120)); }

    // The back key from a garage: its car list, the start screen, then the menu.
    void BackFromGarageToMenu(const std::string& carListScene) {
        app.PressKey(engine::KeyCode::Escape);
        ASSERT_TRUE(StepUntil([&] { return Scene() == carListScene; })) << "still in " << Scene();
        Wait(1.0f);
        app.PressKey(engine::KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return Scene() == "cars_start"; })) << "still in " << Scene();
        Wait(0.5f);
        app.PressKey(engine::KeyCode::Escape);
        ASSERT_TRUE(StepUntil([] { return Scene() == "Menu"; })) << "still in " << Scene();
    }

    void Tap(engine::Vector2 p) { road::Tap(app, p); }

    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) { road::Drag(app, from, to, steps); }

    static engine::Vector2 ScreenOf(engine::Transform* t) {
        engine::Vector3 p = t->position();
        return {p.x, p.y};
    }

    engine::PixelBuffer Frame() {
        engine::PixelBuffer frame;
        render->CaptureFrame(frame);
        return frame;
    }

    static float Brightness(const engine::PixelBuffer& f, int x0, int y0, int x1, int y1) {
        return road::Brightness(f, x0, y0, x1, y1);
    }

    static float Difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
        return road::Difference(a, b, x0, y0, x1, y1);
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
    playroom_server::PlayroomServer server;
    static std::filesystem::path ContentData() { return PLAYROOM_CONTENT_DATA; }
};

} // namespace road
