/*
 * Tests how a locale name becomes one of three language classes and where that name comes from.
 * Detection reads variables through an EnvReader, so tests feed it a table in place of the real
 * environment. An override set for the process takes precedence over detection until it is
 * cleared.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/SystemLanguage.h"

namespace eng {
namespace {

using Env = std::map<std::string, std::string>;

// The map is moved into the returned reader, which therefore stays usable after this call ends. An
// absent name gives nullopt, while an empty value is passed on as an empty string.
EnvReader TableEnv(Env env) {
    return [env = std::move(env)](std::string_view name) -> std::optional<std::string> {
        auto it = env.find(std::string(name));
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
}

TEST(SystemLanguageTest, ClassifiesLocaleNames) {
    // The language part decides, whatever its case; region, script, codeset and modifier do not
    // matter. It must match as a whole, so "zhx" is Other. An empty name, C and POSIX count as
    // English.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh", SystemLanguage::Chinese},          {"zh_CN", SystemLanguage::Chinese},
        {"zh_TW.UTF-8", SystemLanguage::Chinese}, {"zh_HK.Big5HKSCS", SystemLanguage::Chinese},
        {"zh_SG.GB2312", SystemLanguage::Chinese}, {"zh-Hans", SystemLanguage::Chinese},
        {"zh-Hant-TW", SystemLanguage::Chinese},  {"zh_Hans_CN", SystemLanguage::Chinese},
        {"ZH_cn.utf8", SystemLanguage::Chinese},  {"zh_CN.UTF-8@pinyin", SystemLanguage::Chinese},
        {"en", SystemLanguage::English},          {"en_US.UTF-8", SystemLanguage::English},
        {"en-GB", SystemLanguage::English},       {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},     {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::English},            {"de_DE.UTF-8", SystemLanguage::Other},
        {"ja_JP", SystemLanguage::Other},         {"zu", SystemLanguage::Other},
        {"zhx", SystemLanguage::Other},
    };
    for (const auto& [tag, language] : cases) EXPECT_EQ(ClassifyLanguageTag(tag), language) << tag;
}

TEST(SystemLanguageTest, ReadsVariablesInOrder) {
    struct Case {
        Env env;
        const char* tag;
        SystemLanguage language;
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and empty values are passed over. LANGUAGE
    // is a colon-separated list whose first non-empty entry counts: "::en_GB:zh" gives en_GB, and
    // ":" holds nothing, so LANG is used. The codeset is cut from the tag.
    const Case cases[] = {
        {{}, "", SystemLanguage::English},
        {{{"LANG", "zh_CN.UTF-8"}}, "zh_CN", SystemLanguage::Chinese},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_TW.UTF-8"}}, "zh_TW", SystemLanguage::Chinese},
        {{{"LC_MESSAGES", "zh_TW.UTF-8"}, {"LC_ALL", "de_DE.UTF-8"}}, "de_DE", SystemLanguage::Other},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en_US"}}, "zh_CN", SystemLanguage::Chinese},
        {{{"LANGUAGE", "::en_GB:zh"}, {"LANG", "zh_CN"}}, "en_GB", SystemLanguage::English},
        {{{"LANGUAGE", ""}, {"LC_ALL", ""}, {"LANG", "zh_SG.UTF-8"}}, "zh_SG", SystemLanguage::Chinese},
        {{{"LANGUAGE", ":"}, {"LANG", "C"}}, "C", SystemLanguage::English},
    };
    for (const Case& c : cases) {
        const EnvReader env = TableEnv(c.env);
        EXPECT_EQ(SystemLanguageTag(env), c.tag);
        EXPECT_EQ(DetectSystemLanguage(env), c.language) << c.tag;
    }
}

TEST(SystemLanguageTest, OverrideBeatsEnvironment) {
    SetLanguageOverride(SystemLanguage::Chinese);
    EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::Chinese);
    EXPECT_EQ(SystemLanguageTag(), "zh");
    SetLanguageOverride(SystemLanguage::English);
    EXPECT_EQ(CurrentSystemLanguage(), SystemLanguage::English);
    EXPECT_EQ(SystemLanguageTag(), "en");
    // Clearing the override also keeps it from leaking into later tests.
    SetLanguageOverride(std::nullopt);
    EXPECT_FALSE(LanguageOverride().has_value());
    // Compared with a fresh detection, since the actual language depends on the machine running
    // the test.
    EXPECT_EQ(CurrentSystemLanguage(), DetectSystemLanguage(ProcessEnvironment()));

    EXPECT_EQ(ParseLanguageOption("zh"), SystemLanguage::Chinese);
    EXPECT_EQ(ParseLanguageOption("EN"), SystemLanguage::English);
    EXPECT_EQ(ParseLanguageOption("zh-Hant"), SystemLanguage::Chinese);
    EXPECT_EQ(ParseLanguageOption("chinese"), SystemLanguage::Chinese);
    // "C" is refused here although it classifies as English when it is a locale name.
    for (const char* bad : {"", "fr", "C", "z", "--lang"}) EXPECT_FALSE(ParseLanguageOption(bad).has_value()) << bad;
}

}  // namespace
}  // namespace eng
