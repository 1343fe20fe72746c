#pragma once
// Runs the frame loop on a simulated clock without a window (CI, smoke runs, scripted runs).

#include <string>

namespace playroom {

struct HeadlessOptions {
    int frames = 60;
    float frameSeconds = 1.0f / 60.0f;
    int width = 1280;
    int height = 720;
    std::string screenshotPath;   // empty: none
    std::string scriptPath;       // input steps to run instead of `frames` (see InputScript.h)
};

// Returns the process exit code: 0, 1 when a step or the screenshot failed, 2 for a script
// that cannot be read or parsed.
int RunHeadless(const HeadlessOptions& options);

} // namespace playroom
