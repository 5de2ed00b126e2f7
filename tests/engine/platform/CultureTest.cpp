/*
 * Checks how Culture turns dates into text and back: the current culture's own formats and strict
 * parsers, the reading of stored dates that may come from another culture, and the choice of
 * culture by name or from environment variables. The current culture is static state, so a test
 * selects one before it formats or parses. Reading stored text also takes a fixed "now", which
 * keeps the results independent of the day the tests run.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Culture.h"

namespace eng {
namespace {

struct CultureTest : ::testing::Test {
    // The culture a test selects would otherwise stay in force for whatever runs after it in the
    // same process.
    void TearDown() override { Culture::SetCurrent("en_US"); }
};

// Picked for the places where a format loses information. Midnight and noon both show as 12 on a
// twelve-hour clock, and with two-digit years "99" has to come back as 1999 but "31" as 2031. The
// first entry is the one whose exact text is spelled out below.
const DateTime kSamples[] = {
    {2026, 12, 23, 16, 5, 6}, {2026, 1, 2, 0, 0, 0},    {2026, 7, 4, 12, 0, 0},
    {2024, 2, 29, 23, 59, 59}, {2031, 10, 9, 9, 8, 7}, {1999, 12, 31, 0, 0, 1},
};

TEST_F(CultureTest, GeneralTextRoundTripsInEnglishAndChinese) {
    struct Expect {
        const char* culture;
        const char* general;  // of kSamples[0]
        const char* shortDate;
    };
    for (const Expect& e : {Expect{"en_US", "12/23/26, 4:05:06 PM", "12/23/26"},
                            Expect{"zh_CN", "2026/12/23 16:05:06", "2026/12/23"}}) {
        ASSERT_TRUE(Culture::SetCurrent(e.culture));
        EXPECT_EQ(Culture::Current(), e.culture);
        EXPECT_EQ(Culture::FormatGeneral(kSamples[0]), e.general);
        EXPECT_EQ(Culture::FormatShortDate(kSamples[0]), e.shortDate);
        for (const DateTime& dt : kSamples) {
            const std::string text = Culture::FormatGeneral(dt);
            const auto back = Culture::ParseGeneral(text);
            ASSERT_TRUE(back.has_value()) << e.culture << ": " << text;
            EXPECT_EQ(*back, dt) << e.culture << ": " << text;
            const std::string shortText = Culture::FormatShortDate(dt);
            const auto day = Culture::ParseShortDate(shortText);
            ASSERT_TRUE(day.has_value()) << e.culture << ": " << shortText;
            // The short form carries no time, so the result is compared with midnight of the same
            // day.
            EXPECT_EQ(*day, dt.Date()) << e.culture << ": " << shortText;
        }
        // Bad in both field orders: month 13 when read as month/day/year, month 45 when read as
        // year/month/day.
        EXPECT_FALSE(Culture::ParseShortDate("13/45/26")) << "no rolled-over dates";
        EXPECT_FALSE(Culture::ParseShortDate(Culture::FormatGeneral(kSamples[0]))) << "a time is no short date";
    }
}

TEST_F(CultureTest, ParseToleratesSpacingAndFullYearButRejectsTheRest) {
    ASSERT_TRUE(Culture::SetCurrent("en_US"));
    const DateTime expected{2026, 12, 23, 16, 5, 6};
    // A narrow no-break space before PM, a no-break space after the comma, extra blanks and a
    // four-digit year must all give the same moment.
    for (const char* text : {"12/23/26, 4:05:06\u202fPM", "  12/23/26,\u00a04:05:06  PM ", "12/23/2026, 4:05:06 PM"}) {
        auto parsed = Culture::ParseGeneral(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    // Among these are a missing time, missing seconds, 29 February in a common year, hour 13
    // combined with PM, the Chinese form, and a trailing byte that is not valid UTF-8.
    for (const char* text : {"", "hello", "12/23/26", "12/23/26, 4:05 PM", "12/23/26, 4:05:06 PMX",
                             "13/45/26, 4:05:06 PM", "2/29/27, 1:00:00 AM", "12/23/26, 13:05:06 PM",
                             "2026/12/23 16:05:06", "12/23/26, 4:05:06 PM\xff"}) {
        EXPECT_FALSE(Culture::ParseGeneral(text).has_value()) << text;
    }

    ASSERT_TRUE(Culture::SetCurrent("zh_CN"));
    EXPECT_FALSE(Culture::ParseGeneral("12/23/26, 4:05:06 PM").has_value());
    EXPECT_FALSE(Culture::ParseGeneral("2026/2/30 16:05:06").has_value());
}

// A date saved under one system culture is read back under any other shipped one, while
// writing stays in the current culture's form.
TEST_F(CultureTest, StoredDatesSurviveAChangeOfCulture) {
    // One day after the stamp. The stamp's day is 10, so "3/10/26" could also mean 3 October, but
    // that reading would lie after now.
    const DateTime now{2026, 3, 11, 9, 30, 0};
    const DateTime stamp{2026, 3, 10, 16, 5, 6};
    for (const char* writer : Culture::kStoredCultures) {
        ASSERT_TRUE(Culture::SetCurrent(writer));
        const std::string general = Culture::FormatGeneral(stamp);
        const std::string shortDate = Culture::FormatShortDate(stamp);
        for (const char* reader : Culture::kStoredCultures) {
            ASSERT_TRUE(Culture::SetCurrent(reader));
            SCOPED_TRACE(std::string(writer) + " -> " + reader + ": '" + general + "', '" + shortDate + "'");
            EXPECT_EQ(Culture::ReadStoredGeneral(general, now), stamp);
            EXPECT_EQ(Culture::ReadStoredShortDate(shortDate, now), stamp.Date());
        }
    }
    // The misreading that started it: Chinese reads the English "3/10/26" as the year 3.
    ASSERT_TRUE(Culture::SetCurrent("zh_CN"));
    ASSERT_TRUE(Culture::ParseShortDate("3/10/26").has_value());
    // The strict parser accepts this text, so a successful parse alone does not show that the
    // reading is the right one.
    EXPECT_LT(Culture::ParseShortDate("3/10/26")->year, 2000);
    EXPECT_EQ(Culture::ReadStoredShortDate("3/10/26", now), (DateTime{2026, 3, 10}));
    EXPECT_EQ(Culture::FormatShortDate(now), "2026/3/11") << "written in the culture's own form";

    // Nothing plausible: damaged text, or only a reading before 2000.
    for (const char* bad : {"not a date", "", "13/45/26", "1999/12/31"})
        EXPECT_FALSE(Culture::ReadStoredShortDate(bad, now).has_value()) << bad;
    // A stamp after now (a clock set back) is still the current culture's own reading.
    ASSERT_TRUE(Culture::SetCurrent("en_US"));
    // Nine days ahead of now, so a future date is not refused for that reason alone.
    EXPECT_EQ(Culture::ReadStoredShortDate("3/20/26", now), (DateTime{2026, 3, 20}));
}

TEST_F(CultureTest, NamesAndEnvironment) {
    EXPECT_TRUE(Culture::SetCurrent("zh-CN"));
    EXPECT_EQ(Culture::Current(), "zh_CN");
    EXPECT_TRUE(Culture::SetCurrent("en_GB.UTF-8"));
    EXPECT_EQ(Culture::Current(), "en_GB");
    EXPECT_FALSE(Culture::SetCurrent("qq_ZZ"));
    EXPECT_FALSE(Culture::SetCurrent("en_US; rm -rf"));
    EXPECT_FALSE(Culture::SetCurrent(""));
    // The three refused names must leave the last accepted culture in place.
    EXPECT_EQ(Culture::Current(), "en_GB");

    using Env = std::map<std::string, std::string>;
    // The reader holds its own copy of the table and returns nullopt for an absent name, which
    // keeps "unset" distinct from "set but empty".
    auto from = [](Env env) {
        return Culture::FromEnvironment([env](std::string_view name) -> std::optional<std::string> {
            auto it = env.find(std::string(name));
            if (it == env.end()) return std::nullopt;
            return it->second;
        });
    };
    // LC_ALL wins over LC_TIME, and LC_TIME over LANG. An empty LC_ALL counts as unset, while C
    // and unknown locales end at en_US.
    EXPECT_EQ(from({}), "en_US");
    EXPECT_EQ(from({{"LANG", "C"}}), "en_US");
    EXPECT_EQ(from({{"LANG", "C.UTF-8"}}), "en_US");
    EXPECT_EQ(from({{"LANG", "qq_ZZ.UTF-8"}}), "en_US");
    EXPECT_EQ(from({{"LANG", "zh_CN.UTF-8"}}), "zh_CN");
    EXPECT_EQ(from({{"LANG", "en_US.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}), "de_DE");
    EXPECT_EQ(from({{"LC_ALL", "zh_TW.UTF-8"}, {"LC_TIME", "de_DE.UTF-8"}}), "zh_TW");
    EXPECT_EQ(from({{"LC_ALL", ""}, {"LANG", "zh_CN.UTF-8"}}), "zh_CN");
}

}  // namespace
}  // namespace eng
