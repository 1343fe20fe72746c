// One frame of the small-games hub, without drawing: the robot puzzle during its show (robot,
// attachments, music, star and button tweens) and the lullaby at night with its sheep walking.
// "ratio_to_budget" is the measured time over the 0.5 ms budget of such a frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "content/catalogue/GameCatalogue.h"
#include "content/games/lullaby/LullabyContent.h"
#include "content/games/robot/RobotContent.h"
#include "content/kit/Art.h"
#include "engine/content/Content.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/AnimationSystem.h"
#include "src/appstate/UserPreferences.h"
#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/lullaby/SheepsPool.h"
#include "src/minigames/robot/AttachmentsController.h"
#include "src/minigames/robot/PuzzleController.h"
#include "src/minigames/robot/ShowScene.h"

namespace {

constexpr double kBudgetSeconds = 0.0005;

class Hub {
public:
    explicit Hub(const char* label) {
        clock = std::make_shared<engine::SimulatedClock>();
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        options.screen.width = 1280;
        options.screen.height = 720;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        // Animators and particles advance; nothing is drawn.
        runtime->AddSystem(std::make_unique<engine::AnimationSystem>());
        playroom::content::Art::SetDataFolder(std::filesystem::path(PLAYROOM_CONTENT_DATA) / "builtin");
        const playroom::games::GameEntry* game = playroom::games::FindGame(label);
        // The label counts as present: the bench measures the scene, not its download.
        engine::Content::RegisterLabel(std::string(game->label), false);
        if (std::string_view(label) == "robot") playroom::content::RegisterRobotContent(*game);
        else playroom::content::RegisterLullabyContent(*game);
        UserPreferences::Instance()->SetTutorialPass(std::string(game->firstScene), true);
        engine::SceneManager::CreateScene("Boot");
        engine::Content::LoadSceneAsync(std::string(game->firstScene));
        for (int i = 0; i < 10 && !ChangeGames::instance; ++i) Frame();
    }
    ~Hub() { playroom::content::Art::Clear(); }

    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }

    std::shared_ptr<engine::SimulatedClock> clock;
    std::unique_ptr<engine::Runtime> runtime;
};

void Measure(benchmark::State& state, Hub& hub) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        hub.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ratio_to_budget"] =
        state.iterations() > 0 ? total / static_cast<double>(state.iterations()) / kBudgetSeconds : 0;
}

void BM_RobotShowFrame(benchmark::State& state) {
    Hub hub("robot");
    auto* puzzle = dynamic_cast<PuzzleController*>(ChangeGames::instance->CurrentGame());
    if (!puzzle) {
        state.SkipWithError("no robot puzzle in the hub");
        return;
    }
    // Every piece placed, every attachment in the bar, then the show.
    for (size_t i = 0; i < puzzle->listObjects.size(); ++i) puzzle->CheckCompletePuzzle();
    for (int i = 0; i < 30; ++i) hub.Frame();
    ShowScene::instance->ToShow();
    ShowScene::ShowCase.Raise();
    for (int i = 0; i < 60; ++i) hub.Frame();
    if (!puzzle->targetAnimator || !puzzle->targetAnimator->enabled()) {
        state.SkipWithError("the show did not start");
        return;
    }
    Measure(state, hub);
}

void BM_LullabyNightFrame(benchmark::State& state) {
    Hub hub("lullaby");
    // The lullaby completes by itself once its tutorial is passed: night falls, the sheep walk.
    for (int i = 0; i < 60 * 14; ++i) hub.Frame();
    SheepsPool* pool = SheepsPool::instance.get();
    if (!pool || pool->sheepController.empty() || pool->sheepController.front()->alpha() <= 0) {
        state.SkipWithError("the sheep are not walking");
        return;
    }
    Measure(state, hub);
}

BENCHMARK(BM_RobotShowFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_LullabyNightFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
