/*
 * Small conversions that keep no state. The two parameterless questions read the device and pass
 * the answer to a sibling that works on its argument alone, so the rules can be run on any value.
 */
#include "src/shapes/helpers/Misc.h"

#include <stdexcept>

#include "src/foundation/Misc.h"

namespace Game::Shapes::Common {

std::string Misc::GetOperationSystemInfo() { return OperationSystemInfo(engine::SystemInfo::operatingSystem()); }

std::string Misc::OperationSystemInfo(std::string_view theDescription) {
    const std::size_t slash = theDescription.find('/');
    // A slash at 0 or 1 leaves no name before it, so the whole text is returned. In "Android OS 13
    // / API-33" the slash is at 14, and the first 13 characters are kept.
    if (slash == std::string_view::npos || slash < 2) return std::string(theDescription);
    return std::string(theDescription.substr(0, slash - 1));
}

// The leading :: picks the global Misc; without it this method would call itself.
std::string Misc::ColorToHex(engine::Color32 theColor) { return ::Misc::ColorToHex(theColor); }

// Reads six digits and ignores what follows them; a leading "#" throws. "FF8000" gives 255, 128,
// 0.
engine::Color32 Misc::HexToColor(std::string_view theText) {
    auto hexByte = [&](std::size_t at) {
        // Tested before indexing, since string_view's [] does no range check.
        if (at + 2 > theText.size()) throw std::invalid_argument("a colour needs six hex digits");
        int value = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            const char c = theText[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else throw std::invalid_argument("not a hex digit in a colour");
            value = value * 16 + digit;
        }
        return static_cast<std::uint8_t>(value);
    };
    return engine::Color32{hexByte(0), hexByte(2), hexByte(4), 255};
}

bool Misc::InternetAvailable() { return ::Misc::InternetAvailable(); }

std::string Misc::GetSystemLanguage() { return LanguageCode(engine::SystemInfo::systemLanguage()); }

std::string Misc::LanguageCode(engine::SystemLanguage theLanguage) {
    switch (theLanguage) {
    case engine::SystemLanguage::Chinese: return "ch";
    case engine::SystemLanguage::English: return "en";
    // The simplified and traditional variants are not the plain value.
    default: return "en";
    }
}

} // namespace Game::Shapes::Common
