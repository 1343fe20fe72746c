#pragma once
// Wall-clock time and the device time zone, both injectable for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Broken-down civil time.
struct DateTime {
    int year = 1970, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0;
    int dayOfWeek = 4;                   // 0 = Sunday
    int dayOfYear = 1;                   // 1..366
    bool operator==(const DateTime& o) const {
        return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute &&
               second == o.second;
    }
};

// Proleptic Gregorian conversions on UTC seconds.
DateTime CivilFromUnix(std::int64_t unixSeconds);
std::int64_t UnixFromCivil(const DateTime& civil); // ignores dayOfWeek/dayOfYear

class TimeZone {
public:
    virtual ~TimeZone() = default;
    // Seconds to add to UTC to get local time at that instant (daylight saving included).
    virtual std::int64_t OffsetAt(std::int64_t utcSeconds) const = 0;
    // Local civil time (as seconds on the local wall) to UTC; ambiguous or skipped times
    // resolve to the offset in force before the change.
    virtual std::int64_t ToUtc(std::int64_t localSeconds) const;
};

// The process's zone (TZ rules of the system).
class SystemTimeZone final : public TimeZone {
public:
    std::int64_t OffsetAt(std::int64_t utcSeconds) const override;
};

class FixedOffsetTimeZone final : public TimeZone {
public:
    explicit FixedOffsetTimeZone(std::int64_t offsetSeconds) : offset_(offsetSeconds) {}
    std::int64_t OffsetAt(std::int64_t) const override { return offset_; }

private:
    std::int64_t offset_;
};

// A zone with a standard offset and a yearly daylight-saving window given in UTC by
// "last Sunday of month at hour" rules (the European kind), for tests.
class LastSundayDstTimeZone final : public TimeZone {
public:
    LastSundayDstTimeZone(std::int64_t standardOffset, std::int64_t dstExtra, int startMonth, int endMonth,
                          int utcHour)
        : standard_(standardOffset), extra_(dstExtra), startMonth_(startMonth), endMonth_(endMonth), hour_(utcHour) {}
    std::int64_t OffsetAt(std::int64_t utcSeconds) const override;

private:
    std::int64_t standard_, extra_;
    int startMonth_, endMonth_, hour_;
};

class WallClock {
public:
    // Whole Unix seconds, truncated.
    static std::int64_t UtcNowSeconds();
    static double UtcNow(); // with fraction
    static DateTime UtcNowCivil();
    static DateTime LocalNow();
    static DateTime ToLocal(std::int64_t utcSeconds);
    static std::int64_t LocalToUtc(const DateTime& local);
    static const TimeZone& timeZone();
    // Milliseconds of a monotonic tick counter (clock seeds).
    static std::int64_t TickCount();

    // Test injection; nullptr restores the real source.
    static void SetTimeSource(std::function<double()> utcSecondsSource);
    static void SetTimeZone(std::shared_ptr<TimeZone> zone);
};

} // namespace engine
