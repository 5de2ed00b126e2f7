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
    // A cut inside a character backs off to its first byte.
    EXPECT_EQ(Excerpt("ab\xe4\xb8\xad", 3), "ab... (5 bytes)");
}
