#pragma once
// Waiting for replies from a real local server while the frame loop runs on a simulated clock.

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/HeadlessRuntime.h"

namespace net_test {

// Steps frames until `done` holds or `limitSeconds` of real time passed; returns `done()`.
inline bool StepUntil(engine::test::HeadlessRuntime& engine, const std::function<bool()>& done,
                      double limitSeconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        engine.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace net_test
