// Start-up of the real app, headless: from an empty process state to the first frame of
// "Menu" (content registered, "Splash", "Permissions" and "Entry" passed on the simulated
// clock, the menu built and drawn once), and the process's peak memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "content/scenes/PlayroomContent.h"
#include "engine/content/Content.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"

namespace {

void StartupToMenu(benchmark::State& state) {
    const std::filesystem::path data = PLAYROOM_CONTENT_DATA;
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "playroom-bench-startup";
    for (auto _ : state) {
        std::filesystem::remove_all(home);
        auto clock = std::make_shared<engine::SimulatedClock>();
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        options.application.persistentDataPath = home / "data";
        options.application.temporaryCachePath = home / "cache";
        engine::Runtime runtime(std::move(options));
        engine::InstallRenderModule(runtime, std::make_unique<engine::HeadlessBackend>(1280, 720));
        playroom::content::RegisterPlayroomContent({data / "builtin", ""});
        engine::SceneManager::CreateScene("Boot");
        engine::SceneManager::LoadScene(0);
        int frames = 0;
        while (engine::SceneManager::GetActiveScene().name() != "Menu" && frames < 2000) {
            clock->Advance(1.0f / 60);
            runtime.Step();
            ++frames;
        }
        clock->Advance(1.0f / 60);
        runtime.Step();  // the menu's first frame
        state.counters["frames"] = frames;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(home);
}

} // namespace

// Simulated time passes 1/60 s per frame, so the wall time measured is work, not waiting.
BENCHMARK(StartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
