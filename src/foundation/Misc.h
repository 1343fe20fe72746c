#pragma once
// Stateless conversions and checks the other subsystems call: connectivity, colours as hexadecimal text,
// Unix times, the localized "days" text and the Android SDK level.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "src/foundation/DateTime.h"

class Misc {
public:
    // Reachable through the carrier's data network or a local network, as the platform reports it;
    // sends nothing.
    static bool InternetAvailable();

    // Six upper-case hexadecimal digits: red, green, blue; alpha is dropped.
    static std::string ColorToHex(engine::Color32 color);
    // Red, green and blue from the digit pairs at 0, 2 and 4, alpha 255, as a colour of floats.
    // Throws std::invalid_argument for fewer than six characters or a pair that is not hexadecimal.
    static engine::Color HexToColor(const std::string& hex);

    // Whole seconds from 1970-01-01 00:00:00 to the value, its clock reading taken as UTC (truncated).
    static std::int32_t UnixTime(const DateTime& date);

    // The localized "days_1", "days_234" or "days_4" text with the number in its "{0}"; with a size above
    // 0 the number is wrapped in a rich-text size tag.
    static std::string GetDaysString(int days, int size);

    // Android's SDK level; 0 off Android.
    static std::int32_t GetSDKInt();
};
