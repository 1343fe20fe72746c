#pragma once
// Runs the frame loop on a simulated clock without a window (CI, smoke runs).

namespace playroom {

struct HeadlessOptions {
    int frames = 60;
    float frameSeconds = 1.0f / 60.0f;
};

// Returns the process exit code.
int RunHeadless(const HeadlessOptions& options);

} // namespace playroom
