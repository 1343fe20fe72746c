/*
 * Builds a string from a format by replacing each "{0}", "{0:D4}" or "{0:000}" style placeholder
 * with an integer, zero-padded to the width the placeholder asks for, and copying all other text
 * unchanged.
 */
#include "src/framework/storage/BlockCollections.h"

namespace Game::Shapes::Engine::Storage::Collections {

std::string FormatIdNumber(std::string_view format, std::int64_t n) {
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{' && i + 1 < format.size() && format[i + 1] == '0') {
            const std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                // For "{0:D4}" this is ":D4", so the width is 4 and 42 becomes "0042".
                std::string_view spec = format.substr(i + 2, close - i - 2);
                std::size_t width = 0;
                if (!spec.empty() && spec[0] == ':') {
                    spec.remove_prefix(1);
                    if (!spec.empty() && (spec[0] == 'D' || spec[0] == 'd')) {
                        for (char c : spec.substr(1))
                            if (c >= '0' && c <= '9') width = width * 10 + static_cast<std::size_t>(c - '0');
                    } else {
                        // In this form each '0' adds one to the width and other characters are
                        // ignored.
                        for (char c : spec) width += c == '0' ? 1 : 0;
                    }
                } else if (!spec.empty()) {
                    // Something like "{01}" is no placeholder: the brace is copied and scanning
                    // goes on after it.
                    out += format[i++];
                    continue;
                }
                std::string digits = std::to_string(n < 0 ? -n : n);
                if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
                // The sign goes in front of the padding and is not part of the width: -7 with
                // "{0:D4}" gives "-0007".
                if (n < 0) out += '-';
                out += digits;
                i = close + 1;
                continue;
            }
        }
        out += format[i++];
    }
    return out;
}

} // namespace Game::Shapes::Engine::Storage::Collections
