/*
 * Calendar arithmetic and zone conversion on a single tick count. Parts become ticks through a day
 * number counted from 1970, and the getters go the opposite way, recomputing from ticks at each
 * call without looking at kind. Converting to local time records the offset it applied, and
 * converting back prefers that offset to asking the zone again.
 */
#include "src/foundation/DateTime.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/WallClock.h"

namespace {

constexpr std::int64_t TicksPerDay = DateTime::TicksPerSecond * 86400;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls last. 1970-01-01 becomes year 1969, era 4, day 135080 of that era, and 4 * 146097
    // + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would reach 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Rounds toward negative infinity, where plain division would put instants just before 1970 on day
// 0: -1 / 86400 gives -1 here.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(FloorDiv(ticks - DateTime::UnixEpochTicks, TicksPerDay));
}

// Flooring keeps the result in 0 to 86399 before 1970 too: one second before the epoch is day -1,
// second 86399.
std::int64_t SecondOfDay(std::int64_t ticks) {
    const std::int64_t t = ticks - DateTime::UnixEpochTicks;
    return (t - FloorDiv(t, TicksPerDay) * TicksPerDay) / DateTime::TicksPerSecond;
}

// Offset of local time from UTC, in seconds, at the given UTC instant (the engine's device zone,
// injectable in tests).
std::int64_t LocalOffsetAtUtc(std::int64_t unixSeconds) { return engine::WallClock::timeZone().OffsetAt(unixSeconds); }

std::int64_t Clamp(std::int64_t ticks) {
    if (ticks < 0) return 0;
    if (ticks > DateTime::MaxTicks) return DateTime::MaxTicks;
    return ticks;
}

} // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    static constexpr int daysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("date or time out of range");
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int maxDay = daysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > maxDay) throw std::out_of_range("day out of range");
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    // No clamp is needed: the checked years 1 to 9999 lie inside 0 to MaxTicks.
    return DateTime(UnixEpochTicks + seconds * TicksPerSecond, kind);
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    return DateTime(Clamp(UnixEpochTicks + seconds * TicksPerSecond), kind);
}

DateTime DateTime::UtcNow() {
    const double seconds = engine::WallClock::UtcNow();
    return DateTime(Clamp(UnixEpochTicks + static_cast<std::int64_t>(std::floor(seconds * TicksPerSecond))),
                    DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// Half a second before 1970 gives 0 here, while the FloorDiv used by the zone conversions gives
// -1.
std::int64_t DateTime::UnixSecondsOfReading() const {
    return (ticks - UnixEpochTicks) / TicksPerSecond;  // C++ division truncates toward zero
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The reading is local: find the UTC instant whose local reading it is.
    const std::int64_t reading = FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
    // In the repeated hour one reading stands for two instants, so the offset recorded by
    // ToLocalTime decides; a reading without one goes through the zone's rules.
    const std::int64_t offset = kind == DateTimeKind::Local && hasOffset
                                    ? offsetSeconds
                                    : reading - engine::WallClock::timeZone().ToUtc(reading);
    // Shifting the ticks rather than the floored seconds keeps the fraction of a second.
    return DateTime(Clamp(ticks - offset * TicksPerSecond), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // An unspecified reading counts as UTC here, as the platform's conversion does.
    const std::int64_t utc = FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
    const std::int64_t offset = LocalOffsetAtUtc(utc);
    DateTime local(Clamp(ticks + offset * TicksPerSecond), DateTimeKind::Local);
    local.hasOffset = true;
    local.offsetSeconds = static_cast<std::int32_t>(offset);
    return local;
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks).year); }
int DateTime::Month() const { return static_cast<int>(CivilOf(ticks).month); }
int DateTime::Day() const { return static_cast<int>(CivilOf(ticks).day); }
int DateTime::Hour() const { return static_cast<int>(SecondOfDay(ticks) / 3600); }
int DateTime::Minute() const { return static_cast<int>(SecondOfDay(ticks) / 60 % 60); }
int DateTime::Second() const { return static_cast<int>(SecondOfDay(ticks) % 60); }
