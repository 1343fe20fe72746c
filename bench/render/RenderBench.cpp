// 2,000 rotated, alpha-blended 64x64 sprites into a 1280x720 headless frame: the rasteriser
// alone (a prepared draw list), and the whole render phase (sprite renderers sorted and drawn by
// the render system). Times are per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

// A 64x64 disc with a soft edge and a checker pattern, so every blend path runs.
void PaintSpriteTexture(Texture2D& t) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Takes the pixel's centre and maps 0..64 to -1..1: x = 0 gives 0.5 / 32 - 1 = -0.984
            // and x = 63 gives 0.984, so the disc is symmetric about the middle of the texture.
            const float dx = (x + 0.5f) / 32.0f - 1, dy = (y + 0.5f) / 32.0f - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to d = 0.75, then a linear fall to 0 at d = 1. At d = 0.875 the value
            // is 0.5 * 255 = 127.5, rounded to 128. In the corners d exceeds 1 and the clamp keeps
            // the negative value from wrapping in the byte.
            const auto a = static_cast<std::uint8_t>(std::lround(std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f) * 255));
            t.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                static_cast<std::uint8_t>((x / 8 + y / 8) % 2 ? 255 : 60), a});
        }
    t.Apply();
}

Texture2D& SpriteTexture() {
    // Painted on the first call and shared afterwards. The texture is never deleted, so the
    // pointer stored with a quad cannot outlive it.
    static Texture2D& texture = [] () -> Texture2D& {
        auto& t = *new Texture2D(64, 64);
        PaintSpriteTexture(t);
        return t;
    }();
    return texture;
}

// A fixed seed repeats the same picture from run to run, which keeps timings comparable. Centres
// may lie right at the frame's edge, so some quads reach outside it and need clipping.
void BuildSprites(DrawList& list, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(0, 1280), y(0, 720), angle(0, 6.2831853f);
    std::uniform_int_distribution<int> alpha(96, 255);
    for (int i = 0; i < count; ++i) {
        const float cx = x(random), cy = y(random), a = angle(random);
        // Half the 64-pixel side, turned by the angle. With a = 0, c = 32 and s = 0, so the
        // corners are (cx - 32, cy - 32), (cx + 32, cy - 32), (cx + 32, cy + 32), (cx - 32, cy +
        // 32).
        const float c = std::cos(a) * 32, s = std::sin(a) * 32;
        const Vector2 corners[4] = {{cx - c + s, cy - s - c}, {cx + c + s, cy + s - c}, {cx + c - s, cy + s + c}, {cx - c - s, cy - s + c}};
        list.AddQuad(&SpriteTexture(), corners, {0, 0, 1, 1}, {255, 255, 255, static_cast<std::uint8_t>(alpha(random))});
    }
}

// Arg: worker threads (0 = from the hardware, 1 = the calling thread only).
void BM_Rasterize2000Sprites(benchmark::State& state) {
    DrawList list;
    BuildSprites(list, 2000, 1);
    PixelBuffer frame(1280, 720, {30, 40, 50, 255});
    SoftwareRasterizer rasterizer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The clear is part of the timed work. Without it, sprites would blend over the previous
        // iteration's result instead of the same background.
        frame.fill({30, 40, 50, 255});
        rasterizer.Draw(list, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
// Wall time is reported, because CPU time of the calling thread would miss the work done by the
// worker threads.
BENCHMARK(BM_Rasterize2000Sprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture made of 2,000 sprite renderers through the render phase.
void BM_RenderPhase2000SpriteRenderers(benchmark::State& state) {
    RuntimeOptions options;
    options.clock = std::make_shared<SimulatedClock>();
    options.echoLog = false;
    Runtime runtime(std::move(options));
    RenderSystem* render = InstallRenderModule(runtime, std::make_unique<HeadlessBackend>(1280, 720));
    SceneManager::CreateScene("Bench");
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;   // 72 pixels per unit
    auto* texture = Object::New<Texture2D>(64, 64);
    PaintSpriteTexture(*texture);
    // 72 texels per unit matches the camera's scale, so a sprite covers 64 / 72 = 0.89 units, or
    // 64 pixels, as in the rasteriser benchmark.
    Sprite* sprite = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 72);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> x(-8.9f, 8.9f), y(-5, 5), angle(0, 360), alpha(0.4f, 1.0f);
    for (int i = 0; i < 2000; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        go->transform()->SetPosition({x(random), y(random), 0});
        go->transform()->SetEulerAngles({0, 0, angle(random)});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(sprite);
        r->color = {1, 1, 1, alpha(random)};
        // Neighbours in creation order get different sorting orders (0 to 6, then 0 again), so the
        // sort has real work to do.
        r->sortingOrder = i % 7;
    }
    // Calls the render system directly rather than stepping the runtime, which keeps the other
    // frame phases out of the time.
    for (auto _ : state) render->OnRender();
}
BENCHMARK(BM_RenderPhase2000SpriteRenderers)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
