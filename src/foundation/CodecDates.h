#pragma once
// Date-times of the binary codecs: whole seconds from a fixed UTC epoch. Values are converted to UTC
// first (local and unspecified readings count as local time) and read back as local time.

#include <cstdint>

#include "src/foundation/DateTime.h"

namespace CodecDates {

// 1980-01-01 00:00:00 UTC, the epoch of the 32-bit date fields.
inline constexpr std::int64_t Epoch1980Ticks = DateTime::UnixEpochTicks + 315'532'800LL * DateTime::TicksPerSecond;
// 2001-01-01 00:00:00 UTC, the epoch of property-list dates.
inline constexpr std::int64_t Epoch2001Ticks = DateTime::UnixEpochTicks + 978'307'200LL * DateTime::TicksPerSecond;

// Whole seconds since 1980, truncated toward zero; throws EncodeError outside the signed 32-bit range.
std::int32_t SecondsSince1980(const DateTime& value);
DateTime LocalFromSecondsSince1980(std::int32_t seconds);

} // namespace CodecDates
