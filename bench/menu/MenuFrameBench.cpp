// One frame of the games menu with 12 tiles: the carousel's layout pass (scale, height,
// visibility and current tile of every tile), its glide tween and a UI tween per tile.
// The reported time is microseconds per frame; no drawing.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/shell/menu/GamePlatform.h"
#include "src/shell/menu/MenuSwipe.h"
#include "src/shell/tween/TweenUI.h"

namespace {

void MenuFrame(benchmark::State& state) {
    auto clock = std::make_shared<engine::SimulatedClock>();
    engine::RuntimeOptions options;
    options.clock = clock;
    options.echoLog = false;
    engine::Runtime runtime(std::move(options));
    // The menu page outlives scene loads by design; every run starts from the first one.
    MenuSwipe::currentId = 0;
    MenuSwipe::IsFromGames = false;
    engine::SceneManager::CreateScene("Menu");
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();

    engine::GameObject* menuObject = engine::GameObject::Create("Menu");
    menuObject->AddComponent<engine::BoxCollider2D>();
    engine::GameObject* offset = engine::GameObject::CreateWith<engine::RectTransform>("Offset");
    offset->transform()->SetPosition({4, 0, 0});
    menuObject->SetActive(false);
    auto* menu = menuObject->AddComponent<MenuSwipe>();
    menu->offsetPoint = static_cast<engine::RectTransform*>(offset->transform());
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* tile = engine::GameObject::Create("tile", menuObject->transform());
        tile->AddComponent<engine::BoxCollider2D>();
        tile->SetActive(false);
        auto* platform = tile->AddComponent<GamePlatform>();
        platform->labelReference.labelString = "game" + std::to_string(i);
        tile->SetActive(true);
        menu->gamePlatforms.emplace_back(platform);
        TweenUI::Scale(tile, 1000, 0)->To(engine::Vector3{1.1f, 1.1f, 1})->PingPong()->Loop()->Start();
    }
    menuObject->SetActive(true);
    for (int i = 0; i < 60; ++i) {
        clock->Advance(1.0f / 60);
        runtime.Step();
    }
    for (auto _ : state) {
        menu->ScrollMove(0.02f, false);  // the ring keeps moving, as during a glide
        clock->Advance(1.0f / 60);
        runtime.Step();
    }
}

} // namespace

BENCHMARK(MenuFrame)->Unit(benchmark::kMicrosecond);
