#pragma once
// Conversions and device questions of the shapes game.

#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

namespace Game::Shapes::Common {

class Misc {
public:
    // The system's description up to the blank before its first "/" ("Android OS 13 / API-33"
    // gives "Android OS 13"); the whole text when there is no "/" or it opens the text.
    static std::string GetOperationSystemInfo();
    static std::string OperationSystemInfo(std::string_view theDescription);
    // Six upper-case hex digits, alpha dropped.
    static std::string ColorToHex(engine::Color32 theColor);
    // Digit pairs 1-2, 3-4 and 5-6 as red, green and blue; opaque. Throws std::invalid_argument
    // without six hex digits.
    static engine::Color32 HexToColor(std::string_view theText);
    static bool InternetAvailable();
    // The device language as a code of the game's language list; "en" for any other.
    static std::string GetSystemLanguage();
    static std::string LanguageCode(engine::SystemLanguage theLanguage);
};

} // namespace Game::Shapes::Common
