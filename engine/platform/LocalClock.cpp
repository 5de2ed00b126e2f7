/*
 * Keeps one process-wide clock that can run live, stand frozen or be shifted, and converts its
 * time points to local calendar fields and back. The clock calls share one state under a mutex.
 * Date arithmetic goes through a day count instead of the time zone, so month ends, leap years and
 * daylight saving do not disturb it.
 */
#include "engine/platform/LocalClock.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <mutex>

namespace eng {
namespace {

using std::chrono::system_clock;

// While frozen is set, frozenAt replaces the system time; offset is added in both modes.
struct ClockState {
    std::mutex mutex;
    bool frozen = false;
    system_clock::time_point frozenAt{};
    system_clock::duration offset{};
};

ClockState& State() {
    static ClockState s;
    return s;
}

// Proleptic Gregorian day count for year/month/day, days since 1970-01-01 (the
// well-known era-based algorithm; exact for every year, negative years included).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, which puts the leap day last. 1970-01-01 becomes year
    // 1969 with era 4, yoe 369, doy 306 and doe 135080, and the sum comes to day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil, with the same March-based year; the last line moves January and
// February back into the following calendar year.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: doe 135080 gives 134991 / 365 = 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// C++ division truncates toward zero, so one is subtracted when the signs differ and a remainder
// is left: -1 by 86400 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// ---------------------------------------------------------------------------
// LocalClock

LocalClock::TimePoint LocalClock::Now() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return (s.frozen ? s.frozenAt : system_clock::now()) + s.offset;
}

void LocalClock::Set(TimePoint time) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.frozen = true;
    s.frozenAt = time;
    // Clearing the offset makes Now return exactly `time`, whatever was advanced earlier.
    s.offset = {};
}

void LocalClock::Advance(double seconds) {
    // NaN and infinity have no integer duration to convert to.
    if (!std::isfinite(seconds)) return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.offset += std::chrono::duration_cast<system_clock::duration>(std::chrono::duration<double>(seconds));
}

void LocalClock::UseSystemClock() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.frozen = false;
    s.offset = {};
}

bool LocalClock::IsFrozen() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.frozen;
}

// ---------------------------------------------------------------------------
// DateTime

DateTime DateTime::Now() { return FromTimePoint(LocalClock::Now()); }

DateTime DateTime::FromTimePoint(LocalClock::TimePoint time) {
    // Floor, not truncate, so times before 1970 keep the right second.
    const auto secs = std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
    const std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return FromFieldSeconds(secs);  // out of the C library's range: show UTC
    DateTime dt;
    dt.year = tm.tm_year + 1900;
    dt.month = tm.tm_mon + 1;
    dt.day = tm.tm_mday;
    dt.hour = tm.tm_hour;
    dt.minute = tm.tm_min;
    dt.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // leap second
    return dt;
}

LocalClock::TimePoint DateTime::ToTimePoint() const {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the zone rules decide
    // Cleared so that a value left by an earlier call is not taken for a failure of mktime.
    errno = 0;
    std::time_t t = std::mktime(&tm);
    // -1 is also one second before the epoch; only errno tells a real failure apart.
    if (t == static_cast<std::time_t>(-1) && errno != 0) {
        // Reads the fields as UTC, matching the fallback in FromTimePoint.
        return system_clock::time_point(std::chrono::seconds(FieldSeconds()));
    }
    return system_clock::from_time_t(t);
}

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index within 0..11.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::Valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

DateTime DateTime::Date() const {
    DateTime d = *this;
    d.hour = d.minute = d.second = 0;
    return d;
}

DateTime DateTime::AddDays(int days) const {
    DateTime d = *this;
    // Only the date fields are replaced: 2024-01-31 plus 1 day is 2024-02-01 at the same time of
    // day.
    CivilFromDays(DayNumber() + days, d.year, d.month, d.day);
    return d;
}

int64_t DateTime::DayNumber() const { return DaysFromCivil(year, month, day); }

int64_t DateTime::FieldSeconds() const {
    return DayNumber() * 86400 + int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
}

DateTime DateTime::FromFieldSeconds(int64_t seconds) {
    DateTime d;
    const int64_t days = FloorDiv(seconds, 86400);
    // Flooring keeps rest within 0..86399: -1 second gives day -1 and rest 86399, which is
    // 1969-12-31 23:59:59.
    const int64_t rest = seconds - days * 86400;
    CivilFromDays(days, d.year, d.month, d.day);
    d.hour = static_cast<int>(rest / 3600);
    d.minute = static_cast<int>(rest / 60 % 60);
    d.second = static_cast<int>(rest % 60);
    return d;
}

int DaysBetween(const DateTime& a, const DateTime& b) { return static_cast<int>(b.DayNumber() - a.DayNumber()); }

}  // namespace eng
