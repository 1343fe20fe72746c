/*
 * Runs the app without a window and turns the result into an exit code. RunHeadless builds a
 * runtime on a simulated clock with a headless render backend, loads the start scene, then steps
 * frames either from a script or up to a fixed count. HeadlessHost is the link to the script
 * runner: both ways of running go through its StepFrame, so time advances by the same amount per
 * frame.
 */
#include "app/HeadlessRunner.h"

#include <cstdio>
#include <memory>

#include "app/InputScript.h"
#include "app/StartScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"

namespace playroom {

namespace {

class HeadlessHost : public ScriptHost {
public:
    HeadlessHost(engine::Runtime& runtime, engine::SimulatedClock& clock, engine::RenderSystem& render, float frameSeconds)
        : runtime_(runtime), clock_(clock), render_(render), frameSeconds_(frameSeconds) {}

    // The clock moves first, so the step that follows runs at the new time. No real time is
    // involved.
    void StepFrame() override {
        clock_.Advance(frameSeconds_);
        runtime_.Step();
    }
    bool quitRequested() override { return runtime_.quitRequested(); }
    engine::Status SaveScreenshot(const std::string& path) override { return render_.SaveScreenshot(path); }

private:
    engine::Runtime& runtime_;
    engine::SimulatedClock& clock_;
    engine::RenderSystem& render_;
    float frameSeconds_;
};

} // namespace

int RunHeadless(const HeadlessOptions& options) {
    // The script is read before the runtime exists, so a bad one returns 2 with nothing to shut
    // down.
    InputScript script;
    if (!options.scriptPath.empty()) {
        script = LoadInputScript(options.scriptPath);
        if (!script.error.empty()) {
            std::fprintf(stderr, "playroom: %s: %s\n", options.scriptPath.c_str(), script.error.c_str());
            return 2;
        }
    }
    auto clock = std::make_shared<engine::SimulatedClock>();
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = clock;
    runtimeOptions.randomSeed = 1;   // the same run draws the same pixels
    runtimeOptions.screen.width = options.width;
    runtimeOptions.screen.height = options.height;
    runtimeOptions.screen.safeArea = {0, 0, float(options.width), float(options.height)};
    engine::Runtime runtime(std::move(runtimeOptions));
    engine::RenderSystem* render =
        engine::InstallRenderModule(runtime, std::make_unique<engine::HeadlessBackend>(options.width, options.height));
    // The host keeps plain references to the runtime, clock and renderer, so it must not be used
    // after they are gone.
    HeadlessHost host(runtime, *clock, *render, options.frameSeconds);
    LoadStartScene();
    int status = 0;
    if (!options.scriptPath.empty()) {
        const ScriptOutcome outcome = RunInputScript(script, host, options.frameSeconds);
        if (!outcome.ok) {
            std::fprintf(stderr, "playroom: %s: %s\n", options.scriptPath.c_str(), outcome.message.c_str());
            status = 1;
        }
    } else {
        for (int i = 0; i < options.frames && !runtime.quitRequested(); ++i) host.StepFrame();
    }
    // Also reached after a failed script, so the picture shows where the run stopped. It has to
    // come before Shutdown because it still uses the renderer.
    if (!options.screenshotPath.empty()) {
        if (engine::Status saved = render->SaveScreenshot(options.screenshotPath); !saved) {
            engine::Debug::LogError("Screenshot " + options.screenshotPath + " failed: " + saved.error());
            status = 1;
        }
    }
    runtime.Shutdown();
    return status;
}

} // namespace playroom
