// The coloring canvas on a 2048x1536 page with a large (96 px) brush: one painting frame (a drag
// sample stamped into the paint layer, then the changed rows copied into the displayed texture),
// and one undo of a stroke (tiles swapped back, then uploaded). Each runs its ceiling in the same
// loop: copying the whole page into the texture, which a naive upload would do every frame;
// "ratio_to_full_upload" is the measured time over that ceiling. The undo benchmark also reports
// the history's memory after 50 strokes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/kits/coloring/ColoringCanvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::coloring::ColoringCanvas;

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr float kDiameter = 96;

struct Page {
    Page() {
        options.clock = std::make_shared<engine::SimulatedClock>();
        options.echoLog = false;
        runtime = std::make_unique<engine::Runtime>(options);
        engine::SceneManager::CreateScene("Bench");
        engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("Page");
        canvas = go->AddComponent<ColoringCanvas>();
        canvas->keepPaintings = false;
        auto config = std::make_shared<engine::coloring::PageConfig>();
        config->uniqueId = "bench";
        config->outline = std::make_shared<engine::PixelBuffer>(kWidth, kHeight);
        canvas->OpenPage(config);
        style.diameter = kDiameter;
        style.colour = {240, 80, 60, 255};
    }
    // The next point of a zig-zag over the page, `step` pixels on.
    engine::Vector2 Walk(float step) {
        t += step;
        const float x = std::fmod(t, 2.0f * (kWidth - 200));
        return {100 + (x < kWidth - 200 ? x : 2.0f * (kWidth - 200) - x), 200 + std::fmod(t * 0.37f, kHeight - 400.0f)};
    }
    // Copying the whole page into the texture.
    double FullUploadSeconds() {
        const auto start = Clock::now();
        canvas->paintTexture()->CopyPixelsFrom(canvas->surface().paint());
        canvas->paintTexture()->Apply(false);
        benchmark::ClobberMemory();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    engine::RuntimeOptions options;
    std::unique_ptr<engine::Runtime> runtime;
    ColoringCanvas* canvas = nullptr;
    engine::coloring::StrokeStyle style;
    float t = 0;
};

void BM_PaintFrame(benchmark::State& state) {
    Page page;
    engine::coloring::PaintSurface& surface = page.canvas->surface();
    double painted = 0, full = 0;
    int samples = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (samples % 60 == 0) {
            surface.EndStroke();
            surface.BeginStroke(page.style, page.Walk(0));
        } else {
            surface.ContinueStroke(page.Walk(24));  // a fast drag: 24 px per frame
        }
        page.canvas->Upload();
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        painted += seconds;
        full += page.FullUploadSeconds();
        ++samples;
    }
    state.counters["ratio_to_full_upload"] = full > 0 ? painted / full : 0;
}

void BM_UndoStroke(benchmark::State& state) {
    Page page;
    engine::coloring::PaintSurface& surface = page.canvas->surface();
    // 50 strokes of 30 samples 24 px apart: about 700 px each, as a child's scribble.
    for (int s = 0; s < 50; ++s) {
        surface.BeginStroke(page.style, page.Walk(0));
        for (int i = 0; i < 30; ++i) surface.ContinueStroke(page.Walk(24));
        surface.EndStroke();
    }
    page.canvas->Upload();
    const double historyBytes = static_cast<double>(surface.history().bytes());
    double undone = 0, full = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page.canvas->Undo();
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        undone += seconds;
        page.canvas->Redo();  // untimed: the next iteration undoes the same stroke
        full += page.FullUploadSeconds();
    }
    state.counters["ratio_to_full_upload"] = full > 0 ? undone / full : 0;
    state.counters["history_MiB_50_strokes"] = historyBytes / (1024.0 * 1024.0);
    state.counters["history_steps"] = surface.history().undoCount();
}

BENCHMARK(BM_PaintFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoStroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
