// Start-up of the real app, headless: from an empty process state to the first frame of
// "Menu" (content registered, "Splash", "Permissions" and "Entry" passed on the simulated
// clock, the menu built and drawn once), and the process's peak memory. Beside it, the shipped
// executable itself, timed from its start to its exit after a script that ends on the first
// frame whose active scene is "Menu" (so process start-up, dynamic loading and shutdown count too).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

extern "C" char** environ;

// One headless run of the executable with a script of `frames` frames that then expects "Menu";
// true when it exited with success (the menu was active at that frame).
bool RunToMenu(const std::filesystem::path& home, int frames) {
    const std::filesystem::path data = PLAYROOM_CONTENT_DATA;
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    const std::filesystem::path script = home / "to-menu.txt";
    std::ofstream(script) << "wait " << frames << " frames\nexpect scene Menu\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + (home / "share").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    env.push_back("PLAYROOM_DATA_DIR=" + (data / "builtin").string());
    env.push_back("PLAYROOM_CONTENT_URL=http://127.0.0.1:9");  // nothing listens there
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = PLAYROOM_APP_BINARY, headless = "--headless", scriptFlag = "--script",
                scriptPath = script.string();
    char* argv[] = {binary.data(), headless.data(), scriptFlag.data(), scriptPath.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first frame at which the executable's active scene is "Menu", found once by bisection (once
// there, the app stays in the menu); 0 when it never gets there.
int FramesToMenu(const std::filesystem::path& home) {
    static const int frames = [&] {
        int low = 1, high = 2000;
        if (!RunToMenu(home, high)) return 0;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (RunToMenu(home, mid)) high = mid;
            else low = mid + 1;
        }
        return low;
    }();
    return frames;
}

void ExecutableToMenu(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "playroom-bench-startup-process";
    const int frames = FramesToMenu(home);
    if (frames == 0) {
        state.SkipWithError("the executable never reached the menu");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = RunToMenu(home, frames);
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("a run did not reach the menu");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["frames"] = frames;
    std::filesystem::remove_all(home);
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.iterations > 0 && !run.error_occurred)
                ms[run.run_name.function_name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    }
    std::map<std::string, double> ms;
};

} // namespace

// Simulated time passes 1/60 s per frame, so the wall time measured is work, not waiting.
BENCHMARK(StartupToMenu)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExecutableToMenu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ms.count("StartupToMenu") && reporter.ms.count("ExecutableToMenu"))
        std::printf("executable start to menu and exit: %.1f ms = %.2f x the in-process start-up (%.1f ms); target 300 ms\n",
                    reporter.ms["ExecutableToMenu"], reporter.ms["ExecutableToMenu"] / reporter.ms["StartupToMenu"],
                    reporter.ms["StartupToMenu"]);
    benchmark::Shutdown();
    return 0;
}
