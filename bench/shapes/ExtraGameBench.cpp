// One frame of the endless game at its hardest difficulty, without drawing: five forms and
// colours, six holes, shapes spawned every 0.4 s falling fast onto the floor that loses them,
// their trails off. "ratio_to_budget" is the measured time over the 0.5 ms budget of a frame;
// the empty frame of the same runtime is measured beside it as the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/extragame/GameField.h"
#include "src/shapes/maingame/ObjectPool.h"
#include "src/shapes/maingame/TouchManager.h"

namespace {

using namespace Game::Shapes;

constexpr double kBudgetSeconds = 0.0005;
const char* const kForms[] = {"Circle", "Square", "Star", "Heart", "Triangle"};

// Owns a runtime on a simulated clock, with or without the game built in its scene, so that both
// benchmarks pay for the same surroundings and differ in the field alone.
class EndlessGame {
public:
    explicit EndlessGame(bool withField) {
        // The clock is kept here as well as in the options: Frame has to advance the very clock
        // that the runtime reads.
        clock = std::make_shared<engine::SimulatedClock>();
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        options.screen.width = 1280;
        options.screen.height = 720;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        engine::SceneManager::CreateScene("Game_Shapes_ExtraGame");
        if (withField) Build();
    }
    // The clock moves before the step, so the step sees 1/60 s of game time however long the real
    // frame took.
    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }

    // Stays null when the game is built without a field, so check it or know the constructor
    // argument before using it.
    ExtraGame::GameField* field = nullptr;
    std::shared_ptr<engine::SimulatedClock> clock;
    // Declared last and so destroyed first, while the clock is still held by this object.
    std::unique_ptr<engine::Runtime> runtime;

private:
    // Makes the settings and templates first, then the pools that use them, and the field last,
    // since it refers to both.
    void Build() {
        Engine::Common::IoC::Init();
        auto* shapes = engine::Object::New<Common::PrefabContainer>();
        auto* holes = engine::Object::New<Common::PrefabContainer>();
        auto* forms = engine::Object::New<Settings::ExtraGameForms>();
        auto* colors = engine::Object::New<Settings::ExtraGameColors>();
        // The same name goes into the form list and both prefab lists at the same index; keep the
        // three in step when adding a form.
        for (const char* form : kForms) {
            forms->_items.push_back(form);
            shapes->_items.push_back(ShapeTemplate(form));
            holes->_items.push_back(HoleTemplate(form));
        }
        colors->_items = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
        auto* evolution = engine::Object::New<Settings::ExtraGameEvolution>();
        // A single step carries the whole rise in difficulty. The benchmark later expects 5 forms
        // and 6 holes, which fits deltas of 3 and 4 on a start of 2 and 2.
        Settings::ExtraGameStep hardest;
        hardest.mId = 1;
        hardest.mFormCountDelta = 3;
        hardest.mColorCountDelta = 3;
        hardest.mHoleCountDelta = 4;
        hardest.mSpeedDelta = 3;
        hardest.mSpawnPeriodDelta = -1.6f;
        evolution->_items = {hardest};

        auto* shapePool = engine::GameObject::Create("ShapePool")->AddComponent<Common::ObjectPool>();
        shapePool->mPrefabs = engine::Ref<Common::PrefabContainer>(shapes);
        auto* holePool = engine::GameObject::Create("HolePool")->AddComponent<Common::ObjectPool>();
        holePool->mPrefabs = engine::Ref<Common::PrefabContainer>(holes);
        engine::GameObject::Create("Touches")->AddComponent<Input::TouchManager>();

        auto* object = engine::GameObject::Create("Field");
        // Kept inactive while its references and points are filled in. Activating it at the end
        // lets the field start with everything set.
        object->SetActive(false);
        object->transform()->SetPosition({0, -7, 0});
        // This box is the floor: centred at y = -7 and 1 high, its top is at -6.5, below the holes
        // at -4. Its width of 40 reaches far beyond the spawn points at -6 and 6.
        object->AddComponent<engine::BoxCollider2D>()->SetSize({40, 1});
        field = object->AddComponent<ExtraGame::GameField>();
        field->mShapePool = engine::Ref<Common::ObjectPool>(shapePool);
        field->mHolePool = engine::Ref<Common::ObjectPool>(holePool);
        field->mFormIds = engine::Ref<Settings::ExtraGameForms>(forms);
        field->mColors = engine::Ref<Settings::ExtraGameColors>(colors);
        field->mEvolution = engine::Ref<Settings::ExtraGameEvolution>(evolution);
        for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) Point(field->_SpawnPoints, {x, 6, 0});
        // Six points, one for each of the six holes at the hardest step.
        for (float x : {-7.5f, -4.5f, -1.5f, 1.5f, 4.5f, 7.5f}) Point(field->_HolePoints, {x, -4, 0});
        object->SetActive(true);
    }
    static engine::GameObject* ShapeTemplate(const char* form) {
        auto* t = engine::GameObject::CreateTemplate(form);
        t->tag = MainGame::Shape::Tag;
        auto* renderer = t->AddComponent<engine::SpriteRenderer>();
        t->AddComponent<engine::BoxCollider2D>();
        auto* body = t->AddComponent<engine::Rigidbody2D>();
        // No gravity, so a falling shape is not accelerated by the physics engine.
        body->SetGravityScale(0);
        auto* shape = t->AddComponent<MainGame::Shape>();
        // The shape's references point at components of the same template, so they must be set
        // after those components are added.
        shape->mSpriteRenderer = engine::Ref<engine::SpriteRenderer>(renderer);
        shape->mRigidbody2d = engine::Ref<engine::Rigidbody2D>(body);
        return t;
    }
    static engine::GameObject* HoleTemplate(const char* form) {
        auto* t = engine::GameObject::CreateTemplate(form);
        t->tag = MainGame::Hole::Tag;
        auto* renderer = t->AddComponent<engine::SpriteRenderer>();
        auto* collider = t->AddComponent<engine::BoxCollider2D>();
        // A trigger reports contact without pushing back, so a hole does not stop or deflect the
        // shapes that reach it.
        collider->SetIsTrigger(true);
        auto* hole = t->AddComponent<MainGame::Hole>();
        hole->mSpriteRenderer = engine::Ref<engine::SpriteRenderer>(renderer);
        hole->mCollider = engine::Ref<engine::Collider2D>(collider);
        return t;
    }
    // The list holds transforms, so a position needs a scene object of its own to carry it.
    static void Point(std::vector<engine::Ref<engine::Transform>>& points, engine::Vector3 at) {
        auto* point = engine::GameObject::Create("Point");
        point->transform()->SetPosition(at);
        points.emplace_back(point->transform());
    }
};

// Times each frame by hand, hands the time to the library and keeps its own sum for the budget
// ratio. A mean of 0.25 ms gives 0.00025 / 0.0005 = 0.5; values above 1 are over budget. With no
// iterations the mean is 0, which avoids a division by zero.
double Measure(benchmark::State& state, EndlessGame& game) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Required by UseManualTime on the registrations below: the library uses this value
        // instead of its own timer.
        state.SetIterationTime(seconds);
        total += seconds;
    }
    const double perFrame = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["ratio_to_budget"] = perFrame / kBudgetSeconds;
    return perFrame;
}

void BM_ExtraGameHardestFrame(benchmark::State& state) {
    // The 720 warm-up frames amount to 12 s of game time and run before the timed loop.
    EndlessGame game(true);
    // Past the step and into the steady flow of falling and lost shapes.
    for (int i = 0; i < 60 * 12; ++i) game.Frame();
    const ExtraGame::ExtraGameDifficulty& d = game.field->Difficulty();
    // Stops with an error rather than reporting a fast time for an easier game. Changing the
    // evolution step or the number of forms means changing these numbers too.
    if (d.mShapeFormCount != 5 || d.mHolesCount != 6 || game.field->Shapes().size() < 3) {
        state.SkipWithError("the endless game did not reach its hardest step");
        return;
    }
    Measure(state, game);
    // Read after the measurement, so the counters describe the field at the last timed frame, not
    // an average.
    state.counters["shapes"] = static_cast<double>(game.field->Shapes().size());
    state.counters["holes"] = static_cast<double>(game.field->Holes().size());
}

void BM_EmptyFrame(benchmark::State& state) {
    EndlessGame game(false);
    Measure(state, game);
}

BENCHMARK(BM_ExtraGameHardestFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();

} // namespace
