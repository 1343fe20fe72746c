// playroom: the window front-end, or the headless runner with --headless.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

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
    if (cmd.headless) {
        playroom::HeadlessOptions options;
        options.frames = cmd.frames < 0 ? 60 : cmd.frames;
        return playroom::RunHeadless(options);
    }
    // The window front-end comes with the render module; until then run headless.
    playroom::HeadlessOptions options;
    options.frames = cmd.frames < 0 ? 60 : cmd.frames;
    return playroom::RunHeadless(options);
}
