#pragma once
// Parses the playroom command line.

#include <string>
#include <vector>

namespace playroom {

struct CommandLine {
    bool headless = false;
    int frames = -1; // -1: run until quit
    bool help = false;
    int width = 1280;          // --size WxH
    int height = 720;
    std::string screenshot;    // --screenshot FILE: the last frame as PNG
    std::string script;        // --script FILE: headless, run these input steps
    std::string record;        // --record FILE: window, write the input as a script
    bool verbose = false;      // --verbose: plain log messages too, not only warnings and errors
    std::string error; // set when the arguments are invalid
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

} // namespace playroom
