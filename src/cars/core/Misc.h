#pragma once
// The cars game's own small helpers: colours as hexadecimal text, connectivity, Unix time and the
// Android SDK level, answered by the foundation's `Misc`. The cars game's day text was never given
// a format and stays empty; nothing shows it.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "src/foundation/DateTime.h"

namespace cars::core {

struct Misc {
    static std::string ColorToHex(engine::Color color);
    static engine::Color HexToColor(const std::string& hex);
    static bool InternetAvailable();
    static std::int32_t UnixTime(const DateTime& date);
    static std::string GetDaysString(int days, int size);
    static std::int32_t GetSDKInt();
};

} // namespace cars::core
