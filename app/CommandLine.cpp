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
            if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
                c.error = "--frames needs a non-negative number, got '" + v + "'";
                return c;
            }
            c.frames = n;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else {
            c.error = "unknown argument '" + a + "'";
            return c;
        }
    }
    return c;
}

const char* UsageText() {
    return "usage: playroom [--headless] [--frames N]\n"
           "  --headless   run without a window on a simulated clock\n"
           "  --frames N   stop after N frames\n";
}

} // namespace playroom
