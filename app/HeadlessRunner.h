#pragma once
// Runs the frame loop on a simulated clock without a window (CI, smoke runs).

#include <string>

namespace playroom {

struct HeadlessOptions {
    int frames = 60;
    float frameSeconds = 1.0f / 60.0f;
    int width = 1280;
    int height = 720;
    std::string screenshotPath;   // empty: none
};

// Returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

} // namespace playroom
