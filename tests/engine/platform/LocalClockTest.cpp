/*
 * Tests the replaceable clock and the calendar arithmetic built around it. LocalClock can be
 * frozen at a moment, shifted, or returned to system time, and DateTime::Now follows it. That
 * setting is shared by the whole process, so tests that change it use the fixture; the DateTime
 * tests work on fixed values and need no clock.
 */
#include <gtest/gtest.h>

#include "engine/platform/LocalClock.h"

namespace eng {
namespace {

struct LocalClockTest : ::testing::Test {
    // Drops a frozen time or an offset, which would otherwise reach later tests.
    void TearDown() override { LocalClock::UseSystemClock(); }
};

TEST_F(LocalClockTest, SetFreezesAndAdvanceMovesAcrossMidnight) {
    const DateTime before{2026, 12, 31, 23, 59, 30};
    LocalClock::Set(before.ToTimePoint());
    EXPECT_TRUE(LocalClock::IsFrozen());
    EXPECT_EQ(DateTime::Now(), before);
    // Two separate reads agree exactly because the time is frozen.
    EXPECT_EQ(LocalClock::Now(), LocalClock::Now());

    // 23:59:30 plus 60 seconds is 00:00:30 in the next year, so one minute counts as one calendar
    // day.
    LocalClock::Advance(60);
    const DateTime after = DateTime::Now();
    EXPECT_EQ(after, (DateTime{2027, 1, 1, 0, 0, 30}));
    EXPECT_EQ(DaysBetween(before, after), 1);

    LocalClock::Advance(-86400.0 * 2);
    EXPECT_EQ(DateTime::Now(), (DateTime{2026, 12, 30, 0, 0, 30}));
}

TEST_F(LocalClockTest, AdvanceOnLiveClockKeepsAnOffset) {
    // Taken before the shift, so time that passes during the test can only widen the gap beyond
    // one hour.
    const auto start = std::chrono::system_clock::now();
    LocalClock::Advance(3600);
    EXPECT_FALSE(LocalClock::IsFrozen());
    EXPECT_GE(LocalClock::Now() - start, std::chrono::hours(1));
    LocalClock::UseSystemClock();
    // Half an hour lies well between the test's own running time and the one-hour offset, so a
    // leftover offset fails here.
    EXPECT_LT(LocalClock::Now() - start, std::chrono::minutes(30));
}

TEST(DateTimeTest, LocalTimePointRoundTrip) {
    // Includes a moment before 1970, where the time point is negative.
    for (const DateTime dt : {DateTime{2026, 6, 15, 12, 0, 0}, DateTime{2024, 2, 29, 0, 0, 0},
                              DateTime{1999, 12, 31, 23, 59, 59}, DateTime{1969, 7, 20, 20, 17, 40}}) {
        EXPECT_EQ(DateTime::FromTimePoint(dt.ToTimePoint()), dt);
    }
}

TEST(DateTimeTest, DaysBetweenCountsCalendarDays) {
    struct Case {
        DateTime a, b;
        int days;
    };
    const Case cases[] = {
        {{2026, 3, 14, 0, 0, 0}, {2026, 3, 14, 23, 59, 59}, 0},    // same day
        {{2026, 3, 14, 23, 59, 59}, {2026, 3, 15, 0, 0, 0}, 1},    // one second, next day
        {{2026, 3, 15, 0, 0, 0}, {2026, 3, 14, 23, 59, 59}, -1},   // backwards
        {{2026, 1, 31, 12, 0, 0}, {2026, 2, 1, 1, 0, 0}, 1},       // month end
        {{2026, 4, 30, 22, 0, 0}, {2026, 5, 1, 2, 0, 0}, 1},       // 30-day month end
        {{2026, 12, 31, 23, 0, 0}, {2027, 1, 1, 0, 30, 0}, 1},     // year end
        {{2024, 2, 28, 10, 0, 0}, {2024, 3, 1, 10, 0, 0}, 2},      // leap year
        {{2023, 2, 28, 10, 0, 0}, {2023, 3, 1, 10, 0, 0}, 1},      // common year
        {{1900, 2, 28, 0, 0, 0}, {1900, 3, 1, 0, 0, 0}, 1},        // century, not leap
        {{2000, 2, 28, 0, 0, 0}, {2000, 3, 1, 0, 0, 0}, 2},        // 400th year, leap
        {{2024, 1, 1, 0, 0, 0}, {2025, 1, 1, 0, 0, 0}, 366},
        {{1969, 12, 31, 23, 59, 59}, {1970, 1, 1, 0, 0, 0}, 1},    // across the epoch
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a.year << "-" << c.a.month << "-" << c.a.day << " to "
                                                << c.b.year << "-" << c.b.month << "-" << c.b.day;
    }
}

TEST(DateTimeTest, DateAddDaysAndValidity) {
    const DateTime t{2024, 2, 28, 18, 30, 15};
    EXPECT_EQ(t.Date(), (DateTime{2024, 2, 28, 0, 0, 0}));
    EXPECT_EQ(t.AddDays(1), (DateTime{2024, 2, 29, 18, 30, 15}));
    EXPECT_EQ(t.AddDays(2), (DateTime{2024, 3, 1, 18, 30, 15}));
    // 28 days back from 28 February is 31 January, and 31 more is 31 December of the year before.
    EXPECT_EQ(t.AddDays(-59), (DateTime{2023, 12, 31, 18, 30, 15}));

    EXPECT_TRUE((DateTime{2024, 2, 29}).Valid());
    EXPECT_FALSE((DateTime{2023, 2, 29}).Valid());
    EXPECT_FALSE((DateTime{2023, 13, 1}).Valid());
    EXPECT_FALSE((DateTime{2023, 1, 1, 24, 0, 0}).Valid());

    // One second below zero must borrow from the day and give the last second of 1969, not a
    // negative field.
    EXPECT_EQ(DateTime::FromFieldSeconds(-1), (DateTime{1969, 12, 31, 23, 59, 59}));
    EXPECT_EQ(DateTime::FromFieldSeconds(t.FieldSeconds()), t);
}

}  // namespace
}  // namespace eng
