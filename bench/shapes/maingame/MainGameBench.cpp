// The level games' two costs: one frame of the field with twelve shapes in flight bouncing off
// the walls, their particle trails following (without drawing), against the 0.5 ms budget of a
// frame and beside an empty frame of the same runtime; and reading a level file of 200 levels,
// against its 20 ms budget and beside reading the same file's bytes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "src/framework/core/IoC.h"
#include "src/shapes/data/Levels.h"
#include "src/shapes/levels/LevelGenerator.h"
#include "src/shapes/maingame/GameField.h"
#include "src/shapes/maingame/TouchManager.h"
#include "src/shapes/maingame/Trail.h"

namespace {

namespace fs = std::filesystem;
using namespace Game::Shapes;

constexpr double kFrameBudgetSeconds = 0.0005;
constexpr double kLoadBudgetSeconds = 0.020;
// Sets how many shapes the level holds, how many the warm-up waits for and how many must be flying
// before timing starts.
constexpr std::size_t kShapes = 12;
const char* const kForms[] = {"circle", "square", "triangle", "star", "hexagon"};

// Puts the steady clock's count in the name so that successive fixtures get separate folders. The
// caller has to delete the folder; Field and LevelFile do so in their destructors.
fs::path Scratch(const char* name) {
    fs::path dir = fs::temp_directory_path() / (std::string("playroom-bench-shapes-") + name + "-" +
                                                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    return dir;
}

engine::GameObject* Piece(const std::string& form, bool hole) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(form);
    root->tag = hole ? MainGame::Hole::Tag : MainGame::Shape::Tag;
    // Layers matter here: shapes are on 8 and the walls on 9, and Build switches off collisions
    // between 8 and 8.
    root->layer = hole ? 10 : 8;
    auto* renderer = root->AddComponent<engine::SpriteRenderer>();
    auto* group = root->AddComponent<engine::SortingGroup>();
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    // Without this, bounces off the walls could set the round bodies spinning.
    body->SetFreezeRotation(true);
    root->AddComponent<engine::CircleCollider2D>()->SetRadius(0.6f);
    auto* shape = root->AddComponent<MainGame::Shape>();
    shape->mSpriteRenderer = renderer;
    shape->mSortingGroup = group;
    shape->mRigidbody2d = body;
    return root;
}

engine::GameObject* TrailPiece(const std::string& form) {
    engine::GameObject* root = engine::GameObject::CreateTemplate(form);
    auto* particles = root->AddComponent<engine::ParticleSystem>();
    particles->main.startLifetime = engine::MinMaxCurve{0.6f};
    // With no speed of their own and simulated in world space, particles stay where they were
    // emitted while the shape moves on, which draws the trail.
    particles->main.startSpeed = engine::MinMaxCurve{0.0f};
    particles->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // At 8 particles per unit and 0.6 s of life, the cap of 40 is reached at a speed of 40 / 8 /
    // 0.6 = 8.3 units per second; slower trails hold fewer.
    particles->main.maxParticles = 40;
    // Emission depends on distance alone, so a trail at rest emits nothing and its particles die
    // out.
    particles->emission.rateOverTime = engine::MinMaxCurve{0.0f};
    particles->emission.rateOverDistance = engine::MinMaxCurve{8.0f};
    root->AddComponent<Trails::Trail>()->ParticleSystem = particles;
    return root;
}

// A level of one step: twelve fast shapes and no holes, so they fly for ever.
std::string FlyingLevel() {
    Data::Levels levels;
    auto level = std::make_shared<Data::Level>(1, Data::LevelType::Colors);
    auto step = std::make_shared<Data::Step>(1, true);
    const Data::EntityDirection directions[] = {Data::EntityDirection::UpRight, Data::EntityDirection::DownLeft,
                                                Data::EntityDirection::Left, Data::EntityDirection::Up};
    // Lays the shapes out in two rows of six, at x = -5 to 5 and y = -1 or 1. For i = 7, x = 1 * 2
    // - 5 = -3 and y = 1 * 2 - 1 = 1, with form 7 % 5 = 2 (triangle) and direction 7 % 4 = 3 (up).
    for (int i = 0; i < static_cast<int>(kShapes); ++i)
        step->Add(Data::Entity::Make({.color = "red",
                                      .form = kForms[i % 5],
                                      .speed = 150,
                                      .direction = directions[i % 4],
                                      .position = {static_cast<float>(i % 6) * 2 - 5, static_cast<float>(i / 6) * 2 - 1}}));
    level->Add(step);
    levels.Add(level);
    return Levels::WriteLevels(levels);
}

// Runs the level game in a scratch folder and warms it up in the constructor, so a finished Field
// is ready to be timed.
class Field {
public:
    // Without a field, the wait loop's null test holds throughout, so the empty runtime steps the
    // full 600 frames. With one, the loop ends once generation is over and twelve shapes exist;
    // 600 frames, or 10 s of game time, is the limit if that never happens.
    explicit Field(bool withField) : data(Scratch("field")) {
        clock = std::make_shared<engine::SimulatedClock>();
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        options.screen.width = 1280;
        options.screen.height = 720;
        options.application.persistentDataPath = data;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        runtime->AddSystem(std::make_unique<engine::AnimationSystem>());
        engine::SceneManager::CreateScene("Game_Shapes_MainGame");
        if (withField) Build();
        // Each shape appears after the one before it: about 6 s until all twelve fly.
        for (int i = 0; i < 600 && (!field || field->IsStepGeneration() || field->Shapes().size() < kShapes); ++i) Frame();
        // One second is longer than the 0.6 s particle lifetime, so old particles are already
        // expiring as new ones appear when timing begins.
        for (int i = 0; i < 60; ++i) Frame(); // the trails fill
    }
    // The runtime goes first because its data path is the folder being deleted. The error code
    // overload keeps a failed removal from throwing out of the destructor.
    ~Field() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }

    // Order counts: the level file has to exist before Load, and the field needs its pools and
    // trails before StartLevel puts shapes into play.
    void Build() {
        fs::create_directories(data / "levels");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Load runs further down.
        std::ofstream(data / "levels" / "colors.xml", std::ios::binary) << FlyingLevel();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        Engine::Common::IoC::Init();
        // Shapes pass through one another and bounce off the walls alone, so they cannot jam or
        // knock each other about and the load stays even.
        engine::Physics2D::IgnoreLayerCollision(8, 8);
        // The inner faces are at x = -8.9 and 8.9 and y = -5 and 5, close to the edges of a 16:9
        // view with half-height 5 (half-width 8.89). The walls are longer than the view and
        // overlap at the corners, leaving no gap to escape through.
        const std::pair<engine::Vector3, engine::Vector2> walls[] = {
            {{-9.4f, 0, 0}, {1, 30}}, {{9.4f, 0, 0}, {1, 30}}, {{0, 5.5f, 0}, {40, 1}}, {{0, -5.5f, 0}, {40, 1}}};
        for (const auto& [at, size] : walls) {
            engine::GameObject* wall = engine::GameObject::Create("Wall");
            wall->layer = 9;
            wall->transform()->SetPosition(at);
            wall->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        }
        // Builds a pool with one template per entry of kForms, in that order. The flag picks
        // between trail templates and shape templates.
        auto pool = [](const char* name, bool trails) {
            auto* prefabs = engine::Object::New<Common::PrefabContainer>();
            for (const char* form : kForms) prefabs->_items.push_back(trails ? TrailPiece(form) : Piece(form, false));
            auto* p = engine::GameObject::Create(name)->AddComponent<Common::ObjectPool>();
            p->mPrefabs = prefabs;
            return p;
        };
        engine::GameObject::Create("Touches")->AddComponent<Input::TouchManager>()->mCamera = camera;
        auto* trails = engine::GameObject::Create("Trails")->AddComponent<Trails::TrailManager>();
        trails->mPool = pool("TrailPool", true);
        engine::GameObject* go = engine::GameObject::Create("GameField");
        go->AddComponent<MainGame::ShapeAudio>();
        field = go->AddComponent<MainGame::GameField>();
        field->mShapePool = pool("Shapes", false);
        field->mHolePool = pool("Holes", false);
        field->mTrails = trails;
        field->Load("Colors");
        // Starts level 1, the one level that FlyingLevel writes. Its shapes then appear during the
        // frames stepped by the constructor.
        field->StartLevel(1);
    }

    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }

    // Declared before the runtime because the constructor passes this path into the runtime's
    // options.
    fs::path data;
    std::shared_ptr<engine::SimulatedClock> clock;
    std::unique_ptr<engine::Runtime> runtime;
    // Null for the empty frame. It points at a component in the runtime's scene, so it must not be
    // used after the runtime is reset.
    MainGame::GameField* field = nullptr;
};

// Only the call to Frame lies between the two clock readings, so bookkeeping stays out of the
// time. A mean of 0.1 ms gives a ratio of 0.0001 / 0.0005 = 0.2.
void MeasureFrames(benchmark::State& state, Field& field) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        field.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["ratio_to_budget"] =
        state.iterations() > 0 ? total / static_cast<double>(state.iterations()) / kFrameBudgetSeconds : 0;
}

void BM_FieldFrameTwelveShapesWithTrails(benchmark::State& state) {
    Field field(true);
    std::size_t flying = 0;
    // Adds 1 for a shape in flight and 0 otherwise; the null test comes first because Mode must
    // not be called on an empty entry.
    for (const auto& shape : field.field->Shapes()) flying += shape && shape->Mode() == MainGame::ShapeMode::Fly;
    // The constructor's wait can also end at its frame limit, so the count is checked here before
    // a time is reported.
    if (flying != kShapes) {
        state.SkipWithError("the shapes are not all flying");
        return;
    }
    MeasureFrames(state, field);
    state.counters["shapes"] = static_cast<double>(flying);
}
BENCHMARK(BM_FieldFrameTwelveShapesWithTrails)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Field field(false);
    MeasureFrames(state, field);
}
BENCHMARK(BM_EmptyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The 200-level file in a data folder, read the way the game reads it.
class LevelFile {
public:
    // The file is written below the runtime's persistent data path, so the benchmark can load it
    // by the relative name levels/colors.xml.
    LevelFile() : data(Scratch("levels")) {
        engine::RuntimeOptions options;
        options.echoLog = false;
        options.application.persistentDataPath = data;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        Data::Levels levels = Levels::GenerateLevels(Data::LevelType::Colors, 200);
        // The text is kept after writing so that its size can be reported without reading the file
        // again.
        text = Levels::WriteLevels(levels);
        fs::create_directories(data / "levels");
        std::ofstream(data / "levels" / "colors.xml", std::ios::binary) << text;
    }
    // Same order as in Field: runtime down first, then the folder, ignoring a failed removal.
    ~LevelFile() {
        runtime.reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    fs::path data;
    std::unique_ptr<engine::Runtime> runtime;
    std::string text;
};

void BM_LoadLevelFileOf200Levels(benchmark::State& state) {
    LevelFile file;
    double total = 0;
    int levels = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // A new object for each iteration, so levels do not pile up from one load to the next. It
        // is destroyed after the second clock reading, so freeing the levels is not counted.
        Data::Levels loaded;
        benchmark::DoNotOptimize(loaded.Load("levels/colors.xml"));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Kept for the counter, where anything other than 200 shows that the load did not bring in
        // the whole file.
        levels = loaded.Count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["levels"] = levels;
    state.counters["file_kb"] = static_cast<double>(file.text.size()) / 1024;
    // The load budget is 20 ms, so a mean of 5 ms gives 0.25.
    state.counters["ratio_to_budget"] =
        state.iterations() > 0 ? total / static_cast<double>(state.iterations()) / kLoadBudgetSeconds : 0;
}
BENCHMARK(BM_LoadLevelFileOf200Levels)->UseManualTime()->Unit(benchmark::kMillisecond);

// The floor: the same file's bytes read into memory.
void BM_ReadLevelFileBytes(benchmark::State& state) {
    LevelFile file;
    // Timed by the library itself, so opening and closing the file and freeing the string count
    // here, unlike in the load benchmark.
    for (auto _ : state) {
        std::ifstream in(file.data / "levels" / "colors.xml", std::ios::binary);
        // The extra parentheses around the first iterator make this a variable; without them it
        // would parse as a function declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_ReadLevelFileBytes)->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main, so it stands outside the unnamed namespace. It runs the benchmarks that the
// BENCHMARK lines registered during static initialisation.
BENCHMARK_MAIN();
