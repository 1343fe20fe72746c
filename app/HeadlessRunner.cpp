#include "app/HeadlessRunner.h"

#include <memory>

#include "app/StartScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

namespace playroom {

int RunHeadless(const HeadlessOptions& options) {
    auto clock = std::make_shared<engine::SimulatedClock>();
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = clock;
    runtimeOptions.screen.width = options.width;
    runtimeOptions.screen.height = options.height;
    runtimeOptions.screen.safeArea = {0, 0, float(options.width), float(options.height)};
    engine::Runtime runtime(std::move(runtimeOptions));
    engine::RenderSystem* render =
        engine::InstallRenderModule(runtime, std::make_unique<engine::HeadlessBackend>(options.width, options.height));
    LoadStartScene();
    for (int i = 0; i < options.frames && !runtime.quitRequested(); ++i) {
        clock->Advance(options.frameSeconds);
        runtime.Step();
    }
    int status = 0;
    if (!options.screenshotPath.empty()) {
        std::string error;
        if (!render->SaveScreenshot(options.screenshotPath, &error)) {
            engine::Debug::LogError("Screenshot " + options.screenshotPath + " failed: " + error);
            status = 1;
        }
    }
    runtime.Shutdown();
    return status;
}

} // namespace playroom
