// 2,000 rotated, alpha-blended 64x64 sprites into a 1280x720 headless frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

// A 64x64 disc with a soft edge and a stripe pattern, so every blend path runs.
Texture2D& SpriteTexture() {
    static Texture2D& texture = [] () -> Texture2D& {
        auto& t = *new Texture2D(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float dx = (x + 0.5f) / 32.0f - 1, dy = (y + 0.5f) / 32.0f - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const auto a = static_cast<std::uint8_t>(std::lround(std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f) * 255));
                t.SetPixel32(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                    static_cast<std::uint8_t>((x / 8 + y / 8) % 2 ? 255 : 60), a});
            }
        return t;
    }();
    return texture;
}

void BuildSprites(DrawList& list, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(0, 1280), y(0, 720), angle(0, 6.2831853f);
    std::uniform_int_distribution<int> alpha(96, 255);
    for (int i = 0; i < count; ++i) {
        const float cx = x(random), cy = y(random), a = angle(random);
        const float c = std::cos(a) * 32, s = std::sin(a) * 32;
        const Vector2 corners[4] = {{cx - c + s, cy - s - c}, {cx + c + s, cy + s - c}, {cx + c - s, cy + s + c}, {cx - c - s, cy - s + c}};
        list.AddQuad(&SpriteTexture(), corners, {0, 0, 1, 1}, {255, 255, 255, static_cast<std::uint8_t>(alpha(random))});
    }
}

void BM_Rasterize2000Sprites(benchmark::State& state) {
    DrawList list;
    BuildSprites(list, 2000, 1);
    PixelBuffer frame(1280, 720, {30, 40, 50, 255});
    SoftwareRasterizer rasterizer(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frame.fill({30, 40, 50, 255});
        rasterizer.Draw(list, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Rasterize2000Sprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
