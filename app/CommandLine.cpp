/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the usage
 * text. An option that takes a value moves the loop index on, so its value is not looked at as an
 * option. The first bad argument ends the pass with error set and the earlier fields already
 * filled in, so a caller has to test error before using the rest.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace playroom {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--frames") {
            if (i + 1 >= args.size()) {
                c.error = "--frames needs a number";
                return c;
            }
            const std::string& v = args[++i];
            int n = 0;
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // The end pointer must reach the end of the value, so "12abc" fails although 12 was
            // read. A number too big for int fails through ec.
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                c.error = "--frames needs a non-negative number, got '" + v + "'";
                return c;
            }
            c.frames = n;
        } else if (a == "--screenshot" || a == "--script" || a == "--record") {
            if (i + 1 >= args.size()) {
                c.error = a + " needs a file name";
                return c;
            }
            std::string& value = a == "--screenshot" ? c.screenshot : a == "--script" ? c.script : c.record;
            value = args[++i];
        } else if (a == "--size") {
            // A missing value becomes an empty string, which has no 'x' and so ends in the same
            // error as a malformed one.
            const std::string v = i + 1 < args.size() ? args[++i] : std::string();
            const std::size_t x = v.find('x');
            int w = 0, h = 0;
            // The npos test comes first because the pointers after it are built from x. Error
            // codes are not looked at: for "x720" or an overflowing width w stays 0, and the range
            // check below rejects it.
            const bool ok = x != std::string::npos &&
                            std::from_chars(v.data(), v.data() + x, w).ptr == v.data() + x &&
                            std::from_chars(v.data() + x + 1, v.data() + v.size(), h).ptr == v.data() + v.size();
            if (!ok || w < 1 || h < 1 || w > 16384 || h > 16384) {
                c.error = "--size needs WIDTHxHEIGHT, got '" + v + "'";
                return c;
            }
            c.width = w;
            c.height = h;
        } else if (a == "--verbose") {
            c.verbose = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else {
            c.error = "unknown argument '" + a + "'";
            return c;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (!c.script.empty() && !c.record.empty()) c.error = "--script and --record do not go together";
    return c;
}

const char* UsageText() {
    return "usage: playroom [--headless] [--frames N] [--size WxH] [--screenshot FILE] [--script FILE | --record FILE]\n"
           "                [--verbose]\n"
           "  --headless         run without a window on a simulated clock\n"
           "  --frames N         stop after N frames\n"
           "  --size WxH         window or frame size in pixels (default 1280x720)\n"
           "  --screenshot FILE  headless: write the last frame as PNG\n"
           "  --script FILE      headless: run the input steps in FILE instead of --frames\n"
           "  --record FILE      window: write what the mouse and keys did as such a script\n"
           "  --verbose          log plain messages too (warnings and errors always go to stderr)\n";
}

} // namespace playroom
