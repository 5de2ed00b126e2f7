/*
 * Exercises CommandLine::Parse from both ends: lines it must accept and lines it must refuse. The
 * first test reads the options back from the parsed result and checks some defaults on shorter
 * lines. The second runs a table of bad argument lists and looks for the expected text in the
 * error string that Parse fills. The lists hold options only, with no program name in front.
 */
#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"

using eng::CommandLine;

TEST(CommandLineTest, ReadsEveryOption) {
    std::string err;
    // Mixes both spellings, a value as the next argument and a value after '='. --scene has to
    // stay out, because a line that also has --level is refused.
    auto c = CommandLine::Parse({"--headless", "--frames", "60", "--script=run.txt", "--autoplay", "--data-dir", "/tmp/d",
                                 "--screenshot", "out.png", "--lang", "zh", "--seed", "7", "--verbose",
                                 "--window", "800x600", "--level", "10"},
                                err);
    // Stops the test here on a refusal, since the checks below dereference the result.
    ASSERT_TRUE(c) << err;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->frames, 60);
    EXPECT_EQ(c->script, "run.txt");
    EXPECT_TRUE(c->autoplay);
    EXPECT_EQ(c->dataDir, "/tmp/d");
    EXPECT_EQ(c->screenshot, "out.png");
    EXPECT_EQ(c->lang, "zh");
    EXPECT_EQ(c->seed, 7u);
    EXPECT_EQ(CommandLine::Parse({"--scene", "Menu"}, err)->scene, "Menu");
    EXPECT_TRUE(c->verbose);
    EXPECT_EQ(c->windowWidth, 800);
    EXPECT_EQ(c->windowHeight, 600);
    EXPECT_EQ(c->level, 10);
    EXPECT_EQ(CommandLine::Parse({"--level=1"}, err)->level, 1);
    // 0 is outside the accepted 1 to 10, so it cannot be confused with a requested mission.
    EXPECT_EQ(CommandLine::Parse({"--headless"}, err)->level, 0) << "no mission unless asked";
    EXPECT_FALSE(CommandLine::Parse({"--headless"}, err)->verbose) << "quiet unless asked";
    // --autoplay is left out on purpose: the loop option alone must switch it on.
    auto loop = CommandLine::Parse({"--autoplay-loop", "300", "--level", "3"}, err);
    ASSERT_TRUE(loop) << err;
    EXPECT_EQ(loop->autoplayLoop, 300);
    EXPECT_TRUE(loop->autoplay) << "a loop of missions is the bot's";
    EXPECT_EQ(CommandLine::Parse({"--autoplay"}, err)->autoplayLoop, 0) << "one mission unless asked";

    // The '=' matters: as a separate argument, a value starting with two dashes counts as missing.
    auto odd = CommandLine::Parse({"--data-dir=--odd"}, err);
    ASSERT_TRUE(odd) << err;
    EXPECT_EQ(odd->dataDir, "--odd") << "a value given after '=' is taken as written";
}

TEST(CommandLineTest, RefusesBadLines) {
    struct Case { std::vector<std::string> args; const char* message; };
    // Each message is only a part of the expected error, so some rows stop before the quoted
    // value. "-3" is read as a value and fails as a number, while "--headless" after --frames
    // means no value was given.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--lang", "fr"}, "--lang takes zh or en"},
        {{"--seed", "1x"}, "--seed needs a whole number"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir="}, "--data-dir needs a non-empty value"},
        {{"menu"}, "unknown option 'menu'"},
        {{"--window", "800"}, "--window needs a size such as 800x800"},
        {{"--window", "0x600"}, "--window needs a size such as 800x800"},
        {{"--window", "800x-6"}, "--window needs a size such as 800x800"},
        {{"--data-dir", "--autoplay"}, "--data-dir needs a value"},
        {{"--script", "--lang", "en"}, "--script needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--level", "0"}, "--level needs a mission number from 1 to 10, not '0'"},
        {{"--level", "11"}, "--level needs a mission number from 1 to 10, not '11'"},
        {{"--level", "-1"}, "--level needs a mission number from 1 to 10"},
        {{"--level", "two"}, "--level needs a mission number from 1 to 10, not 'two'"},
        {{"--level", "3x"}, "--level needs a mission number from 1 to 10"},
        {{"--level"}, "--level needs a value"},
        {{"--autoplay-loop", "0"}, "--autoplay-loop needs a whole number of seconds from 1, not '0'"},
        {{"--autoplay-loop", "1.5"}, "--autoplay-loop needs a whole number of seconds from 1, not '1.5'"},
        {{"--autoplay-loop"}, "--autoplay-loop needs a value"},
        {{"--level", "2", "--scene", "Menu"}, "--level starts the mission scene itself"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so text left by an earlier refusal cannot satisfy the search.
        std::string err;
        EXPECT_FALSE(CommandLine::Parse(c.args, err)) << c.args[0];
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}
