/*
 * Checks how Excerpt turns raw bytes into one printable line, with control bytes escaped and long
 * text cut with its full size added.
 */
#include <gtest/gtest.h>

#include "engine/core/Excerpt.h"

using eng::Excerpt;

TEST(ExcerptTest, EscapesControlBytesAndCutsLongText) {
    using namespace std::string_literals;
    EXPECT_EQ(Excerpt("plain text, \"quoted\""), "plain text, \"quoted\"");
    EXPECT_EQ(Excerpt("a\0b"s), "a\\x00b") << "a NUL no longer ends the line";
    EXPECT_EQ(Excerpt("\x1b[2J\x7f\n\t\r"), "\\x1b[2J\\x7f\\n\\t\\r");
    EXPECT_EQ(Excerpt("\xe4\xb8\xad\xe6\x96\x87"), "\xe4\xb8\xad\xe6\x96\x87") << "UTF-8 text stays as it is";

    std::string huge(10 * 1024 * 1024, 'x');
    std::string cut = Excerpt(huge);
    EXPECT_EQ(cut, std::string(eng::kExcerptBytes, 'x') + "... (10485760 bytes)");
    // A cut never splits a character, and escapes count towards the limit.
    EXPECT_EQ(Excerpt("ab\xe4\xb8\xad\xe6\x96\x87", 3), "ab\xe4\xb8\xad... (8 bytes)");
    // A NUL is written as four characters, so two of them use up the limit of 8.
    EXPECT_EQ(Excerpt(std::string(1000, '\0'), 8), "\\x00\\x00... (1000 bytes)");
}
