/*
 * Checks how a font is found, measured and refused. Bad input must give a null font and a log line
 * that says why, so those tests clear the log, try to load and search the log. What depends on
 * installed fonts is skipped or left out on machines without them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "tests/engine/render/FontFixture.h"

using eng::Font;
using eng::FontSource;
using eng::Log;

namespace {
const char* const kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(FontSearch, PrefersWenQuanYiCollectionWhenInstalled) {
    if (!std::filesystem::exists(kWenQuanYi)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    FontSource s = Font::FindSystemFont();
    EXPECT_EQ(s.path, kWenQuanYi);
    EXPECT_EQ(s.faceIndex, 0);
}

using SystemFont = FontFixture;

TEST_F(SystemFont, CoversLatinWithSaneMetrics) {
    EXPECT_TRUE(font->HasGlyph(U'A'));
    EXPECT_FALSE(font->HasGlyph(0x110000));  // past Unicode: never a glyph, never a crash
    eng::FontLineMetrics m = font->LineMetrics(32);
    EXPECT_GT(m.ascent, 16);
    // Descent is measured upwards from the baseline like ascent, so the part below it is negative.
    EXPECT_LT(m.descent, 0);
    EXPECT_GT(m.LineHeight(), 32 * 0.9f);
    EXPECT_FLOAT_EQ(font->LineMetrics(64).ascent, 2 * m.ascent);  // scales linearly with size
}

TEST_F(SystemFont, IdeographIsOneEmWide) {
    SKIP_WITHOUT_CHINESE();
    // Sizes are pixels per em, so a 32 px ideograph advances about 32 px.
    EXPECT_NEAR(font->Advance(font->FindGlyph(U'开'), 32), 32, 1.5f);
}

TEST(FontLoad, BadInputIsRefusedWithALogLine) {
    Log::SetEcho(false);
    std::vector<unsigned char> real;
    if (std::filesystem::exists(kWenQuanYi)) real = ReadAll(kWenQuanYi);

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        int face;
        const char* expectLog;
    };
    // Numbers in font headers are big-endian. The truncated font announces 9 tables, whose 16-byte
    // records alone need 144 bytes, but the data ends after 16. In the collection, 3 * 256 + 232
    // gives the thousand faces.
    std::vector<Case> cases = {
        {"empty", {}, 0, "too short"},
        {"text file", std::vector<unsigned char>(200, 'x'), 0, "not a TrueType"},
        // A TrueType header that promises tables the file does not hold.
        {"truncated ttf", {0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 'h', 'e', 'a', 'd'}, 0, "damaged"},
        // A collection header claiming a thousand faces in sixteen bytes.
        {"truncated ttc", {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 3, 232, 0, 0, 0, 0}, 0, "not a TrueType"},
    };
    // These cases need a valid collection to spoil. Its first 4096 bytes keep the header intact,
    // so the loader gets past the format check before it finds data missing.
    if (!real.empty()) {
        cases.push_back({"face out of range", real, 7, "does not exist"});
        cases.push_back({"negative face", real, -1, "does not exist"});
        cases.push_back({"cut-off collection", std::vector<unsigned char>(real.begin(), real.begin() + 4096), 0,
                         "damaged"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the checks.
        Log::Clear();
        EXPECT_EQ(Font::FromMemory(c.bytes, c.face, c.name), nullptr);
        EXPECT_TRUE(Log::Contains(c.name)) << "the log line names the font";
        EXPECT_TRUE(Log::Contains(c.expectLog));
    }

    Log::Clear();
    EXPECT_EQ(Font::Load({"/nonexistent/font.ttf", 0}), nullptr);
    EXPECT_TRUE(Log::Contains("cannot read font file '/nonexistent/font.ttf'"));
}
