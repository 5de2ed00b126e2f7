#pragma once
// The local wall clock the game reads (daily rewards, "come back tomorrow"), and a
// small local date-time value. Tests and scenarios freeze or move the clock so that
// day changes can be played through without waiting for midnight.
#include <chrono>
#include <compare>
#include <cstdint>

namespace eng {

class LocalClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // System time, or the frozen time after Set; both plus whatever was advanced.
    static TimePoint Now();

    // Freezes the clock at `time`; later Advance calls move it forward from there.
    static void Set(TimePoint time);
    // Moves the clock by `seconds` (negative goes back). On the live system clock
    // this keeps an offset, so time still runs.
    static void Advance(double seconds);
    // Back to the live system clock with no offset.
    static void UseSystemClock();
    static bool IsFrozen();
};

// Local calendar date and time of day, to the second. Fields compare in declaration
// order, so the default ordering is chronological.
struct DateTime {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..DaysInMonth
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59

    auto operator<=>(const DateTime&) const = default;

    // The local time now, read from LocalClock.
    static DateTime Now();
    // Local time zone conversions. A time inside a daylight-saving gap is resolved the
    // way the C library does (moved forward by the gap).
    static DateTime FromTimePoint(LocalClock::TimePoint time);
    LocalClock::TimePoint ToTimePoint() const;

    // Fields within range (years 1..9999, real day of month).
    bool Valid() const;
    // Midnight of the same day.
    DateTime Date() const;
    // Same time of day `days` calendar days later (earlier when negative).
    DateTime AddDays(int days) const;
    // Days since 1970-01-01 of this date; the time of day is ignored.
    int64_t DayNumber() const;
    // Seconds since 1970-01-01 00:00:00 reading the fields as if they were UTC; used to
    // hand the fields to formatters without any time zone in between.
    int64_t FieldSeconds() const;
    static DateTime FromFieldSeconds(int64_t seconds);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
};

// Calendar days from a's date to b's date (b later gives a positive count); the time
// of day does not count, so 23:59 to 00:01 the next day is one day.
int DaysBetween(const DateTime& a, const DateTime& b);

}  // namespace eng
