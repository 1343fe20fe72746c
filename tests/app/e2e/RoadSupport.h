#pragma once
// Input and pixel helpers shared by the end-to-end roads through the real app.

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "engine/render/PixelBuffer.h"
#include "tests/support/HeadlessRuntime.h"

namespace road {

inline void Tap(engine::test::HeadlessRuntime& app, engine::Vector2 p) {
    app.TouchDown(0, p);
    app.StepFrame();
    app.TouchUp(0, p);
    app.StepFrames(2);
}

inline void Drag(engine::test::HeadlessRuntime& app, engine::Vector2 from, engine::Vector2 to, int steps) {
    app.TouchDown(0, from);
    app.StepFrame();
    for (int i = 1; i <= steps; ++i) {
        app.TouchMove(0, from + (to - from) * (static_cast<float>(i) / steps));
        app.StepFrame();
    }
    app.TouchUp(0, to);
    app.StepFrame();
}

// Frames until `done`, with real time between them for the HTTP threads; false after `limit`.
inline bool StepUntil(engine::test::HeadlessRuntime& app, const std::function<bool()>& done,
                      std::chrono::seconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        app.StepFrame();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

// Average brightness of a screen rectangle (bottom-left origin).
inline float Brightness(const engine::PixelBuffer& f, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32& c = f.at(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
            ++n;
        }
    return static_cast<float>(sum / n / 255.0);
}

// How much a rectangle's red and green differ between two frames.
inline float Difference(const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            sum += std::abs(a.at(x, y).r - b.at(x, y).r) + std::abs(a.at(x, y).g - b.at(x, y).g);
            ++n;
        }
    return static_cast<float>(sum / n / 255.0);
}

} // namespace road
