#pragma once
// The window front-end: an SDL window with the frame loop at the target frame rate.

#include <string>

namespace playroom {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    int frames = -1;   // -1: until the window closes or the app quits
    std::string recordPath;   // non-empty: write the mouse and key input there as a script
};

// Why the window front-end could not run; the caller then runs headless.
const char* WindowUnavailableReason();

// Returns the process exit code, or kNoWindow when no window could be opened (the reason is
// printed; the caller falls back to headless).
constexpr int kNoWindow = -1;
int RunWindow(const WindowOptions& options);

} // namespace playroom
