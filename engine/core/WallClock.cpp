/*
 * Converts between Unix seconds and civil dates with integer arithmetic, and answers the current
 * time through a replaceable source and zone. Both live in function-local statics shared by the
 * whole process, and nothing here locks them. Local readings take a UTC instant, add the zone's
 * offset at that instant and break the sum down as if it were UTC; the way back goes through the
 * zone's ToUtc.
 */
#include "engine/core/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {
std::function<double()>& TimeSource() {
    static std::function<double()> f;
    return f;
}
std::shared_ptr<TimeZone>& Zone() {
    static std::shared_ptr<TimeZone> z = std::make_shared<SystemTimeZone>();
    return z;
}

// Rounds down where C++ division rounds towards zero, so times before 1970 land on the right day:
// FloorDiv(-1, 86400) is -1, leaving second 86399, or 23:59:59 on 1969-12-31.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 for a civil date (Howard Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so the leap day falls at the end. For 1970-01-01 y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month indexes the table, so it must be 1 to 12.
    return m == 2 && leap ? 29 : days[m - 1];
}
} // namespace

DateTime CivilFromUnix(std::int64_t t) {
    std::int64_t days = FloorDiv(t, 86400);
    std::int64_t secs = t - days * 86400;
    std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 to 9 are March to December, 10 and 11 are January and
    // February, which belong to the next calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
    DateTime dt;
    dt.year = static_cast<int>(y);
    dt.month = static_cast<int>(m);
    dt.day = static_cast<int>(d);
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    // days % 7 can be as low as -6; adding 11 (4 for Thursday plus 7) keeps the sum positive. Day
    // -1 gives 10 % 7 = 3, a Wednesday.
    dt.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    dt.dayOfYear = static_cast<int>(days - DaysFromCivil(dt.year, 1, 1) + 1);
    return dt;
}

std::int64_t UnixFromCivil(const DateTime& c) {
    return DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) * 86400 +
           c.hour * 3600 + c.minute * 60 + c.second;
}

std::int64_t TimeZone::ToUtc(std::int64_t local) const {
    // The offset in force before a change: try the offset at (local - offset) iteratively.
    std::int64_t guess = local - OffsetAt(local);
    // The first lookup treated a local time as UTC, so near a change it may have picked the wrong
    // offset; this one asks at an instant closer to the real one.
    std::int64_t off = OffsetAt(guess);
    std::int64_t utc = local - off;
    if (OffsetAt(utc) != off) utc = local - OffsetAt(utc);
    return utc;
}

std::int64_t SystemTimeZone::OffsetAt(std::int64_t utc) const {
    std::time_t t = static_cast<std::time_t>(utc);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

std::int64_t LastSundayDstTimeZone::OffsetAt(std::int64_t utc) const {
    const int year = CivilFromUnix(utc).year;
    auto lastSunday = [&](int month) {
        DateTime d;
        d.year = year;
        d.month = month;
        d.day = DaysInMonth(year, month);
        d.hour = hour_;
        std::int64_t t = UnixFromCivil(d);
        int dow = CivilFromUnix(t).dayOfWeek;
        // Steps back from the month's last day by its weekday number: 31 October 2024 is a
        // Thursday (4), giving the 27th.
        return t - static_cast<std::int64_t>(dow) * 86400;
    };
    const std::int64_t start = lastSunday(startMonth_), end = lastSunday(endMonth_);
    // When the start month comes after the end month, the window spans New Year and covers both
    // ends of the year.
    const bool inDst = start < end ? (utc >= start && utc < end) : (utc >= start || utc < end);
    return standard_ + (inDst ? extra_ : 0);
}

double WallClock::UtcNow() {
    if (TimeSource()) return TimeSource()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::int64_t WallClock::UtcNowSeconds() {
    double t = UtcNow();
    // Drops the fraction towards zero on both sides of 1970: 1.9 gives 1 and -1.9 gives -1.
    return static_cast<std::int64_t>(t < 0 ? -static_cast<double>(static_cast<std::int64_t>(-t)) : t);
}

DateTime WallClock::UtcNowCivil() { return CivilFromUnix(UtcNowSeconds()); }

DateTime WallClock::ToLocal(std::int64_t utc) { return CivilFromUnix(utc + Zone()->OffsetAt(utc)); }

DateTime WallClock::LocalNow() { return ToLocal(UtcNowSeconds()); }

std::int64_t WallClock::LocalToUtc(const DateTime& local) { return Zone()->ToUtc(UnixFromCivil(local)); }

// SetTimeZone gives up the stored share of the old zone, so don't hold this reference across it.
const TimeZone& WallClock::timeZone() { return *Zone(); }

std::int64_t WallClock::TickCount() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void WallClock::SetTimeSource(std::function<double()> source) { TimeSource() = std::move(source); }

void WallClock::SetTimeZone(std::shared_ptr<TimeZone> zone) {
    // Null becomes the system zone, so Zone() is never empty and callers dereference it unchecked.
    Zone() = zone ? std::move(zone) : std::make_shared<SystemTimeZone>();
}

} // namespace engine
