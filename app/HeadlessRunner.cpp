#include "app/HeadlessRunner.h"

#include <memory>

#include "app/StartScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace playroom {

int RunHeadless(const HeadlessOptions& options) {
    auto clock = std::make_shared<engine::SimulatedClock>();
    engine::RuntimeOptions runtimeOptions;
    runtimeOptions.clock = clock;
    engine::Runtime runtime(std::move(runtimeOptions));
    LoadStartScene();
    for (int i = 0; i < options.frames && !runtime.quitRequested(); ++i) {
        clock->Advance(options.frameSeconds);
        runtime.Step();
    }
    runtime.Shutdown();
    return 0;
}

} // namespace playroom
