#pragma once
// A point in time as a clock reading plus the kind of clock it was read from, so that
// conversions that take "the clock reading as UTC" and conversions between local and
// universal time both stay expressible.

#include <cstdint>

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;  // one tick is 100 ns
    // Ticks of 1970-01-01 00:00:00 counted from 0001-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    std::int64_t ticks = 0;  // clock reading in 100 ns steps since 0001-01-01 00:00:00
    DateTimeKind kind = DateTimeKind::Unspecified;
    // Set by ToLocalTime: the zone offset the reading was made with, so that a reading in the
    // repeated hour at the end of daylight saving goes back to the same instant.
    bool hasOffset = false;
    std::int32_t offsetSeconds = 0;

    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks_, DateTimeKind kind_) : ticks(ticks_), kind(kind_) {}

    // Calendar constructor; throws std::out_of_range on an invalid date or time.
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
    static DateTime UtcNow();
    static DateTime Now();

    // Whole seconds of the clock reading since 1970-01-01, truncated toward zero.
    std::int64_t UnixSecondsOfReading() const;

    // Local time is the engine's device time zone (engine::WallClock::timeZone()). ToUniversalTime takes
    // local and unspecified readings as local time; ToLocalTime takes unspecified ones as UTC.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // Same reading and same kind (the offset hint is not part of the value).
    constexpr bool operator==(const DateTime& o) const { return ticks == o.ticks && kind == o.kind; }
};
