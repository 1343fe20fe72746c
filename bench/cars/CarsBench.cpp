// The cars game's race: one frame of the race scene with the car driving on the generated track
// (physics step, cars systems, tweens, animators; no drawing), the same frame with the headless
// pixel fill at 1280x720, and the generation of a 12-piece track. The scene carries pictures of
// the content's sizes (car body, wheels, a tree or star on each piece, hills behind the track), so
// the fill draws what a race draws. "ratio_to_budget" is the
// measured time over its budget: 1 ms for a frame, 20 ms for the generation.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "content/games/cars/CarsTemplates.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/kits/terrain/TerrainMesh.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarSounds.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/race/TrackBackdrop.h"
#include "src/cars/race/RaceController.h"
#include "src/cars/race/RoadDecorations.h"
#include "src/cars/race/TracksGenerator.h"

namespace {

using engine::GameObject;
namespace content = playroom::content::cars_content;

// A picture of `width` x `height` pixels at 100 pixels a unit: opaque inside, clear at its rim,
// so the fill blends its edges as it does the content's drawn shapes.
engine::Sprite* Picture(int width, int height, engine::Color32 colour) {
    auto* texture = engine::Object::New<engine::Texture2D>(width, height);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(width * height), colour);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x < 4 || y < 4 || x >= width - 4 || y >= height - 4) pixels[static_cast<std::size_t>(y * width + x)].a = 0;
    texture->SetPixels32(pixels);
    texture->Apply();
    return engine::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f}, 100);
}

void Show(GameObject* go, engine::Sprite* sprite, int order) {
    auto* renderer = go->GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->sortingOrder = order;
}

struct Race {
    std::shared_ptr<engine::SimulatedClock> clock = std::make_shared<engine::SimulatedClock>();
    std::unique_ptr<engine::Runtime> runtime;
    cars::race::TracksGenerator* generator = nullptr;

    explicit Race(bool pixels, int pieces) {
        engine::RuntimeOptions options;
        options.clock = clock;
        options.echoLog = false;
        options.screen.width = 1280;
        options.screen.height = 720;
        runtime = std::make_unique<engine::Runtime>(std::move(options));
        if (pixels) engine::InstallRenderModule(*runtime, std::make_unique<engine::HeadlessBackend>(1280, 720));
        engine::LayerMask::SetLayerName(content::kCarsLayer, "Cars");
        engine::LayerMask::SetLayerName(content::kRoadLayer, "Road");
        engine::SceneManager::CreateScene("City_City");
        engine::Time::SetFixedDeltaTime(0.01f);
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<cars::core::CarScenesManager>();
        managers->AddComponent<cars::core::CarManager>();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 2, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = false;
        GameObject* car = content::BuildCar("01_Red", "car_red", false);
        Show(car, Picture(300, 130, {235, 56, 51, 255}), 5);
        engine::Sprite* wheelPicture = Picture(80, 80, {41, 41, 51, 255});
        for (const char* name : {"FrontWheel", "RearWheel"})
            if (engine::Transform* w = car->transform()->Find(name)) Show(w->gameObject(), wheelPicture, 6);
        cars::core::CarManager::instance->SetCarInMemory(car);
        cars::core::CarManager::instance->currentCarView = car->GetComponent<cars::core::CarView>();
        cars::core::CarManager::instance->SaveCar();

        GameObject* track = GameObject::Create("Track");
        generator = track->AddComponent<cars::race::TracksGenerator>();
        generator->startTrackPiece = Road("Start", -40, 20, 0);
        GameObject* begin = GameObject::Create("Begin");
        begin->transform()->SetPosition({20, 0, 0});
        generator->firstTrackBeginPoint = begin->transform();
        generator->firstBackgroundBeginPoint = begin->transform();
        generator->deltaTrackDistance = 30;
        generator->onSceneTrackPiecesCount = pieces;
        engine::Sprite* tree = Picture(200, 300, {51, 158, 71, 255});
        engine::Sprite* star = Picture(100, 100, {250, 214, 66, 255});
        for (int i = 0; i < pieces; ++i) {
            GameObject* piece = Road("Piece" + std::to_string(i), 0, 30, 0.4f * static_cast<float>(i % 3));
            auto* trim = piece->AddComponent<cars::race::TrackPiece>();
            for (int v = 0; v < 3; ++v) {
                GameObject* variant = GameObject::Create("Variant", piece->transform());
                variant->transform()->SetLocalPosition({8.0f + 6.0f * static_cast<float>(v), 3, 0.5f});
                Show(variant, v < 2 ? tree : star, 1);
                variant->SetActive(false);
                (v < 2 ? trim->environmentObjects : trim->entertainmentObjects).emplace_back(variant);
            }
            generator->trackPiceses.emplace_back(piece);
        }
        generator->_finishTrackPiece = Road("Finish", 0, 60, 0);
        GameObject* background = GameObject::Create("Background");
        background->transform()->SetLocalPosition({0, 0, 40});
        background->transform()->SetLocalScale({5, 5, 1});
        Show(background, Picture(1024, 400, {120, 184, 110, 255}), -5);
        auto* hills = background->AddComponent<cars::race::BackgroundPiece>();
        hills->length = 50;
        hills->onSceneCount = 8;
        hills->positionY = -1;
        generator->_backgroundPiece = background;
        GameObject* spawn = GameObject::Create("Spawn");
        spawn->transform()->SetPosition({0, 1.6f, 0});
        auto* race = GameObject::Create("Race")->AddComponent<cars::race::RaceController>();
        race->carSpawnPoint = spawn->transform();
        race->trackGenerator = generator;
    }

    static GameObject* Road(const std::string& name, float x0, float x1, float bump) {
        GameObject* piece = GameObject::Create(name);
        piece->layer = content::kRoadLayer;
        piece->SetActive(false);
        auto* terrain = piece->AddComponent<engine::TerrainMesh>();
        std::vector<engine::Vector2> path;
        for (float x = x0; x <= x1 + 1e-3f; x += 1.5f) path.emplace_back(x, bump * std::sin((x - x0) / (x1 - x0) * 3.14159f));
        terrain->colliderPaths = {path};
        piece->SetActive(true);
        return piece;
    }

    void Frame() {
        clock->Advance(1.0f / 60);
        runtime->Step();
    }
};

void RaceFrame(benchmark::State& state, bool pixels) {
    Race race(pixels, 6);
    // The track builds, the engine starts; then the right half of the screen is held.
    for (int i = 0; i < 60 * 5; ++i) race.Frame();
    if (auto* sounds = cars::core::CarView::instance->GetComponent<cars::core::CarSounds>()) sounds->SetStartedEngine(true);
    engine::InputInjector::TouchDown(0, {1200, 360});
    for (int i = 0; i < 60; ++i) race.Frame();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        race.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        // Keep the car on the road: back to the start once it nears the finish.
        engine::Transform* car = cars::core::CarWheel::instance->transform();
        if (car->position().x > 180) car->SetPosition({0, 1.6f, 0});
    }
    state.counters["ratio_to_budget"] = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) / 0.001 : 0;
}

void BM_RaceFrame(benchmark::State& state) { RaceFrame(state, false); }
void BM_RaceFrameWithPixelFill(benchmark::State& state) { RaceFrame(state, true); }
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_RaceFrameWithPixelFill)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Wall time of every frame from Initialize until the track is generated (the 0.4 s pause of the
// simulated clock costs only its idle frames).
void BM_TrackGeneration12Pieces(benchmark::State& state) {
    double total = 0;
    for (auto _ : state) {
        Race race(false, 12);
        race.Frame();  // the race start places the car; the generator starts a frame later
        const auto start = std::chrono::steady_clock::now();
        while (!race.generator->_isTrackGenerated) race.Frame();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        benchmark::DoNotOptimize(race.generator->_trackPiecesPool.size());
    }
    state.counters["ratio_to_budget"] = state.iterations() > 0 ? total / static_cast<double>(state.iterations()) / 0.020 : 0;
}
BENCHMARK(BM_TrackGeneration12Pieces)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
