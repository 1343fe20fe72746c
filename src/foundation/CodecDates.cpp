/*
 * Converts between DateTime and signed 32-bit seconds from 1980, counted in UTC and returned as
 * local time.
 */
#include "src/foundation/CodecDates.h"

#include <limits>
#include <string>

#include "src/foundation/CodecError.h"

namespace CodecDates {

std::int32_t SecondsSince1980(const DateTime& value) {
    // Division truncates toward zero, so fractions are dropped and half a second before 1980 gives
    // 0.
    const std::int64_t seconds = (value.ToUniversalTime().ticks - Epoch1980Ticks) / DateTime::TicksPerSecond;
    if (seconds < std::numeric_limits<std::int32_t>::min() || seconds > std::numeric_limits<std::int32_t>::max())
        throw EncodeError("date-time " + std::to_string(seconds) +
                          " s from 1980-01-01 does not fit the 32-bit date field");
    return static_cast<std::int32_t>(seconds);
}

DateTime LocalFromSecondsSince1980(std::int32_t seconds) {
    // Widened first, so the tick product is computed in 64 bits.
    return DateTime(Epoch1980Ticks + static_cast<std::int64_t>(seconds) * DateTime::TicksPerSecond, DateTimeKind::Utc)
        .ToLocalTime();
}

} // namespace CodecDates
