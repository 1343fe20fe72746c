// The paint canvas on a 1024x1024 texture: one painting frame (a drag sample with the brush, its line
// of stamps and the upload; once more with the camera ray that finds the texel) and Clear(). The ceiling is a plain copy of the 4-MB buffer, measured in
// the same run; each benchmark reports its time as a multiple of that copy ("x_memcpy").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "src/cars/paint/Glimbrush.h"
#include "tests/support/HeadlessRuntime.h"
#include "src/cars/paint/GlimbrushPixels.h"

namespace {

using cars::paint::GlimbrushPixels;
using cars::paint::PaintSample;
using cars::paint::PixelsData;

constexpr int kSize = 1024;

// A 32x32 soft disc, like the garage brushes.
PixelsData SoftDisc() {
    PixelsData disc({}, 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = std::hypot(x - 15.5f, y - 15.5f) / 16.0f;
            const auto a = static_cast<std::uint8_t>(std::clamp((1.0f - d) * 2.0f, 0.0f, 1.0f) * 255);
            disc.Pixels.insert(disc.Pixels.end(), {255, 255, 255, a});
        }
    return disc;
}

double MemcpySeconds() {
    std::vector<std::uint8_t> from(std::size_t{kSize} * kSize * 4, 7), to(from.size());
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRuns = 50;
    for (int i = 0; i < kRuns; ++i) {
        from[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

void Report(benchmark::State& state, double seconds) {
    state.counters["x_memcpy"] = benchmark::Counter(seconds / MemcpySeconds());
}

void BM_MemcpyCeiling(benchmark::State& state) {
    std::vector<std::uint8_t> from(std::size_t{kSize} * kSize * 4, 7), to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_PaintingFrame(benchmark::State& state) {
    engine::Texture2D texture(kSize, kSize);
    texture.Fill({200, 200, 200, 255});
    GlimbrushPixels canvas(texture);
    canvas.UseBrush(SoftDisc(), {30, 90, 200, 255});
    canvas.PointerFrame(true, true, false, PaintSample::OnCanvas(100, 500));
    float x = 100;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        x = x > 900 ? 100 : x + 40; // a fast finger: 40 px per frame, a line of stamps every frame
        canvas.PointerFrame(true, false, false, PaintSample::OnCanvas(x, 500));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, seconds / static_cast<double>(state.iterations()));
}

// The same frame as the paint surface runs it: the ray from the camera through the finger finds the
// texel on the surface's quad, then the stamps and the upload.
void BM_PaintingFrameWithRay(benchmark::State& state) {
    engine::test::HeadlessRuntime runtime;
    runtime.CreateScene("Bench");
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 5.12f;
    auto* texture = engine::Object::New<engine::Texture2D>(kSize, kSize);
    texture->Fill({200, 200, 200, 255});
    engine::GameObject* surfaceObject = engine::GameObject::Create("PaintSurface");
    surfaceObject->SetActive(false);
    auto* surface = surfaceObject->AddComponent<cars::paint::Glimbrush>();
    surface->_PaintTexture = texture;
    surfaceObject->SetActive(true);
    runtime.StepFrame();
    auto& canvas = surface->pixels();
    canvas.UseBrush(SoftDisc(), {30, 90, 200, 255});
    auto screenAt = [&](float texelX) {
        return camera->WorldToScreenPoint({(texelX - kSize / 2.0f) * 0.01f, 0, 0});
    };
    canvas.PointerFrame(true, true, false, surface->Sample(screenAt(100)));
    float x = 100;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        x = x > 900 ? 100 : x + 40;
        canvas.PointerFrame(true, false, false, surface->Sample(screenAt(x)));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, seconds / static_cast<double>(state.iterations()));
}

void BM_Clear(benchmark::State& state) {
    engine::Texture2D texture(kSize, kSize);
    texture.Fill({200, 200, 200, 255});
    GlimbrushPixels canvas(texture);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) canvas.Clear();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Report(state, seconds / static_cast<double>(state.iterations()));
}

} // namespace

BENCHMARK(BM_MemcpyCeiling)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintingFrameWithRay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clear)->Unit(benchmark::kMicrosecond);
