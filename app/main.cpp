// playroom: the window front-end, or the headless runner with --headless.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/WindowRunner.h"
#include "engine/core/Debug.h"

int main(int argc, char** argv) {
    const playroom::CommandLine cmd = playroom::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (cmd.help) {
        std::fputs(playroom::UsageText(), stdout);
        return 0;
    }
    if (!cmd.error.empty()) {
        std::fprintf(stderr, "playroom: %s\n%s", cmd.error.c_str(), playroom::UsageText());
        return 2;
    }
    if (cmd.verbose) engine::Debug::SetEchoLevel(engine::LogType::Log);
    playroom::HeadlessOptions headless;
    // Without a frame count a headless run needs an end, so a negative value becomes 60; 0 stays
    // 0. The window options below take the raw value, where negative means no limit.
    headless.frames = cmd.frames < 0 ? 60 : cmd.frames;
    headless.width = cmd.width;
    headless.height = cmd.height;
    headless.screenshotPath = cmd.screenshot;
    headless.scriptPath = cmd.script;
    // An input script forces the headless runner even without --headless, so the display is not
    // checked and a record path is not used.
    if (cmd.headless || !cmd.script.empty()) return playroom::RunHeadless(headless);
    if (const char* reason = playroom::WindowUnavailableReason()) {
        std::fprintf(stderr, "playroom: %s; running headless instead\n", reason);
        return playroom::RunHeadless(headless);
    }
    playroom::WindowOptions window;
    window.width = cmd.width;
    window.height = cmd.height;
    window.frames = cmd.frames;
    window.recordPath = cmd.record;
    const int status = playroom::RunWindow(window);
    // Any other status is the result of a window run that took place and becomes the exit code;
    // kNoWindow falls through to the headless options prepared above.
    if (status != playroom::kNoWindow) return status;
    std::fprintf(stderr, "playroom: running headless instead\n");
    return playroom::RunHeadless(headless);
}
