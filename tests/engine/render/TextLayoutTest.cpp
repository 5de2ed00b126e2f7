/*
 * Tests the path from bytes to placed glyphs: UTF-8 decoding, line breaking, alignment, and the
 * texture coordinates each quad takes from the glyph atlas. Most tests go through a fixture that
 * owns one atlas and one layout at a fixed size, and compare quads with each other or with the
 * font's own metrics instead of stored pixel positions. Coordinates have y pointing up, with 0 at
 * the bottom of the rect. The growing-atlas test makes its own small atlas, since the shared one
 * might not need to grow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/FontFixture.h"

using eng::GlyphAtlas;
using eng::TextAnchor;
using eng::TextLayout;
using eng::TextLayoutResult;
using eng::TextQuad;
using eng::TextSettings;
using eng::Vector2;

// ---------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------

TEST(DecodeUtf8, ValidAndMalformedSequences) {
    // U+FFFD, the replacement character that stands for malformed input.
    constexpr char32_t R = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expect;
    };
    // A sequence that starts well but is cut short gives one mark for all its bytes: E5 BC is one.
    // A byte that cannot follow its lead ends the sequence at once and is then judged by itself:
    // after E0 an 80 is not allowed, so E0 80 AF gives three. "a\x80" "b" is written in two pieces
    // because a hex escape would swallow the b as another digit, and the text with a nul needs its
    // length spelled out.
    const Case cases[] = {
        {"ascii", "Go!", U"Go!"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "开始", U"开始"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"bad lead", "\xFF\xFE", {R, R}},
        {"cut at end", "\xE5\xBC", {R}},
        {"cut before ascii", "\xE5\xBC" "A", {R, U'A'}},
        {"cut four", "\xF0\x9F\x98" "x", {R, U'x'}},
        {"embedded nul", std::string("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char32_t> out;
        eng::DecodeUtf8(c.bytes, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expect);
    }
}

// ---------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------

namespace {

// Layout, line height and advances all use this one size; otherwise the widths and offsets
// computed from them would not match the quads.
constexpr int kSize = 20;

// Quads grouped into lines by their vertical centre: lines are a line height apart and
// glyphs of one line overlap vertically, so a gap of half a line height separates them.
std::vector<std::vector<TextQuad>> SplitLines(const TextLayoutResult& r, float lineHeight) {
    std::vector<std::vector<TextQuad>> lines;
    float lastCentre = 1e9f;
    for (const TextQuad& q : r.quads) {
        float centre = (q.y0 + q.y1) * 0.5f;
        if (lines.empty() || std::fabs(centre - lastCentre) > lineHeight * 0.5f) {
            lines.emplace_back();
            // Set only when a line begins, so glyphs are compared with the first one of their line
            // and small differences in height cannot add up along it.
            lastCentre = centre;
        }
        lines.back().push_back(q);
    }
    return lines;
}

// An empty list gives 1e9, which fails any check against a left edge.
float MinX(const std::vector<TextQuad>& qs) {
    float m = 1e9f;
    for (const TextQuad& q : qs) m = std::min(m, q.x0);
    return m;
}

}  // namespace

class TextLayoutTest : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // A skip inside the base SetUp only returns from that function. Without this check the
        // code below would go on to use a font that was not loaded.
        if (IsSkipped()) return;
        atlas = std::make_unique<GlyphAtlas>(font);
        lineHeight = font->LineMetrics(kSize).LineHeight();
    }
    // The result belongs to the shared layout and is overwritten by the next call, so a test that
    // compares two layouts copies the first one.
    const TextLayoutResult& Lay(std::string_view text, Vector2 rect, TextAnchor anchor = TextAnchor::UpperLeft,
                                bool wrap = true) {
        TextSettings s;
        s.fontSize = kSize;
        s.alignment = anchor;
        s.wrap = wrap;
        return layout.Build(*atlas, text, rect, s);
    }
    float Advance(char32_t c) { return atlas->Glyph(c, kSize)->advance; }

    std::unique_ptr<GlyphAtlas> atlas;
    TextLayout layout;
    float lineHeight = 0;
};

TEST_F(TextLayoutTest, NineAnchorsOffsetTheLine) {
    const Vector2 rect{300, 100};
    TextLayoutResult upperLeft = Lay("Start Game", rect);
    // Ten characters, but the space has no quad.
    ASSERT_EQ(upperLeft.quads.size(), 9u);
    const float w = upperLeft.preferredWidth, h = upperLeft.preferredHeight;
    EXPECT_GT(w, 60);
    EXPECT_LT(w, 200);
    // The pen starts at the rect's left edge and the text block hangs from its top.
    EXPECT_NEAR(MinX(upperLeft.quads), upperLeft.quads[0].x0, 0.01f);
    EXPECT_LE(upperLeft.quads[0].x0, 3);
    for (const TextQuad& q : upperLeft.quads) EXPECT_LE(q.y1, rect.y);

    struct Case {
        TextAnchor anchor;
        float dx, dy;  // offset from UpperLeft
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},
        {TextAnchor::UpperCenter, (rect.x - w) / 2, 0},
        {TextAnchor::UpperRight, rect.x - w, 0},
        {TextAnchor::MiddleLeft, 0, -(rect.y - h) / 2},
        {TextAnchor::MiddleCenter, (rect.x - w) / 2, -(rect.y - h) / 2},
        {TextAnchor::MiddleRight, rect.x - w, -(rect.y - h) / 2},
        {TextAnchor::LowerLeft, 0, -(rect.y - h)},
        {TextAnchor::LowerCenter, (rect.x - w) / 2, -(rect.y - h)},
        {TextAnchor::LowerRight, rect.x - w, -(rect.y - h)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.anchor));
        const TextLayoutResult& r = Lay("Start Game", rect, c.anchor);
        ASSERT_EQ(r.quads.size(), upperLeft.quads.size());
        for (size_t i = 0; i < r.quads.size(); ++i) {
            EXPECT_NEAR(r.quads[i].x0 - upperLeft.quads[i].x0, c.dx, 1.0f);  // whole-pixel rounding
            EXPECT_NEAR(r.quads[i].y0 - upperLeft.quads[i].y0, c.dy, 1.0f);
        }
    }
    // Bottom-anchored text keeps its descenders inside the rect.
    for (const TextQuad& q : Lay("gjpqy", rect, TextAnchor::LowerLeft).quads) EXPECT_GE(q.y0, -1);
}

TEST_F(TextLayoutTest, LatinWrapsAtSpaces) {
    // Room for "Start Game" but not for "Start Game Now".
    const float width = Lay("Start Game", {1000, 100}).preferredWidth + 1;
    // The extra pixel added to the width keeps rounding from pushing "Game" off the first line.
    const TextLayoutResult& r = Lay("Start Game Now", {width, 200});
    ASSERT_EQ(r.lineCount, 2);
    auto lines = SplitLines(r, lineHeight);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 9u);  // "StartGame": spaces draw nothing
    EXPECT_EQ(lines[1].size(), 3u);  // "Now" starts the next line at the left edge
    EXPECT_LE(MinX(lines[1]), 3);
    EXPECT_NEAR(lines[0][0].y1 - lines[1][0].y1, lineHeight, 1.5f) << "S and N reach the cap height";
    for (const TextQuad& q : r.quads) EXPECT_LE(q.x1, width + 2);

    // A word wider than the whole line is split rather than left to overflow.
    const TextLayoutResult& word = Lay("Supercalifragilistic", {4 * Advance(U'm'), 200});
    EXPECT_GE(word.lineCount, 3);
    for (const TextQuad& q : word.quads) EXPECT_LE(q.x1, 4 * Advance(U'm') + 2);
}

TEST_F(TextLayoutTest, ChineseWrapsBetweenCharacters) {
    SKIP_WITHOUT_CHINESE();
    // Chinese characters all advance by the same amount, so a width in multiples of this one says
    // how many fit: 3.5 holds three and not four.
    const float em = Advance(U'金');
    struct Case {
        const char* text;
        float widthInEm;
        std::vector<size_t> perLine;
    };
    // In the second case four characters fit, but the comma would then open line two. Moving one
    // character down gives 3, then 4 with the comma among them, then 2. In the third, neither pair
    // of characters fits beside "Start" within three widths, so each part gets its own line.
    const Case cases[] = {
        {"开始游戏金币不足", 3.5f, {3, 3, 2}},
        // "，" may not start a line, so "足" moves down with it.
        {"金币不足，开始游戏", 4.2f, {3, 4, 2}},
        // Latin words stay whole next to CJK text.
        {"开始 Start 游戏", 3.0f, {2, 5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayoutResult& r = Lay(c.text, {c.widthInEm * em, 300});
        auto lines = SplitLines(r, lineHeight);
        ASSERT_EQ(lines.size(), c.perLine.size());
        EXPECT_EQ(r.lineCount, int(c.perLine.size()));
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), c.perLine[i]) << "line " << i;
    }
}

TEST_F(TextLayoutTest, LineBreaksSpacingAndPreferredSize) {
    const TextLayoutResult one = Lay("Start", {1000, 100});
    const float singleHeight = one.preferredHeight;
    EXPECT_EQ(one.lineCount, 1);

    // A carriage return with a line feed is one break, not two, and a lone carriage return is a
    // break as well.
    for (const char* text : {"Start\nGame", "Start\r\nGame", "Start\rGame"}) {
        const TextLayoutResult& r = Lay(text, {1000, 100});
        EXPECT_EQ(r.lineCount, 2) << text;
        EXPECT_NEAR(r.preferredHeight, singleHeight + lineHeight, 0.01f);
    }
    // The lines are "a", an empty one, "b", and the empty one after the final break.
    EXPECT_EQ(Lay("a\n\nb\n", {1000, 100}).lineCount, 4) << "empty lines count";

    // The preferred width ignores wrapping; the preferred height follows it.
    const TextLayoutResult wide = Lay("Start Game", {1000, 100});
    // One pixel less than the text needs is enough to force the break at the space.
    const TextLayoutResult narrow = Lay("Start Game", {wide.preferredWidth - 1, 100});
    EXPECT_FLOAT_EQ(narrow.preferredWidth, wide.preferredWidth);
    EXPECT_EQ(narrow.lineCount, 2);
    EXPECT_NEAR(narrow.preferredHeight, wide.preferredHeight + lineHeight, 0.01f);
    EXPECT_NEAR(Lay("Start   ", {1000, 100}).preferredWidth, one.preferredWidth, 0.01f)
        << "trailing spaces do not widen the line";

    TextSettings s;
    s.fontSize = kSize;
    s.lineSpacing = 2.0f;
    const TextLayoutResult& spaced = layout.Build(*atlas, "S\nS", {1000, 100}, s);
    ASSERT_EQ(spaced.quads.size(), 2u);
    // Both lines hold the same letter, so the distance between their lower edges is exactly the
    // distance between the lines.
    EXPECT_NEAR(spaced.quads[0].y0 - spaced.quads[1].y0, 2 * lineHeight, 1.0f);
}

TEST_F(TextLayoutTest, OverflowKeepsGoing) {
    // Too many lines for the rect: they run below its bottom edge rather than vanish.
    const float wordWidth = Lay("three", {1000, 100}).preferredWidth + 1;  // one word per line
    const TextLayoutResult& tall = Lay("one two three four five six", {wordWidth, 30});
    EXPECT_EQ(tall.lineCount, 6);
    // Letters only: 3 + 3 + 5 + 4 + 4 + 3 = 22, so none were dropped.
    EXPECT_EQ(tall.quads.size(), 22u);
    // The sixth line starts five line heights below the top at 30, which puts it well under the
    // bottom edge at 0.
    EXPECT_LT(tall.quads.back().y0, -lineHeight * 3);
    EXPECT_GT(tall.preferredHeight, 30);

    // Without wrapping one line runs past the right edge.
    const TextLayoutResult& flat = Lay("one two three", {10, 30}, TextAnchor::UpperLeft, false);
    EXPECT_EQ(flat.lineCount, 1);
    EXPECT_GT(flat.quads.back().x1, 60);
}

TEST_F(TextLayoutTest, QuadsCarryColourAndUvsOfTheirGlyph) {
    TextSettings s;
    s.fontSize = kSize;
    s.color = eng::Color(1, 0.5f, 0, 0.8f);
    const TextLayoutResult& r = layout.Build(*atlas, "Ab", {500, 100}, s);
    ASSERT_EQ(r.quads.size(), 2u);
    const eng::AtlasGlyph* a = atlas->Glyph(U'A', kSize);
    const TextQuad& q = r.quads[0];
    EXPECT_EQ(q.color, s.color);
    EXPECT_FLOAT_EQ(q.x1 - q.x0, float(a->width));
    EXPECT_FLOAT_EQ(q.y1 - q.y0, float(a->height));
    // Lower-left corner samples the glyph's bottom row, upper-right its top row.
    EXPECT_FLOAT_EQ(q.u0, a->u0);
    EXPECT_FLOAT_EQ(q.u1, a->u1);
    EXPECT_FLOAT_EQ(q.v0, a->v1);
    EXPECT_FLOAT_EQ(q.v1, a->v0);
}

TEST_F(TextLayoutTest, UvsFollowTheAtlasAsItGrows) {
    // Starts only 32 pixels high, too little for the text below, so the atlas is forced to grow.
    GlyphAtlas small(font, 128, 32, 4096);
    TextLayout early;
    TextSettings s;
    s.fontSize = 24;
    // The atlas grows during this very build; every quad must still use final UVs.
    const TextLayoutResult& r = early.Build(small, "Precinct: the quick brown fox jumps", {2000, 100}, s);
    ASSERT_FALSE(r.quads.empty());
    const int heightAfterBuild = small.Height();
    EXPECT_GT(heightAfterBuild, 32);
    // This pointer is read again after the atlas has grown, so the test also relies on glyph
    // entries staying where they are and having their coordinates updated in place.
    const eng::AtlasGlyph* p = small.Glyph(U'P', 24);
    EXPECT_FLOAT_EQ(r.quads[0].v1, p->v0);
    EXPECT_FALSE(early.RefreshUvs(small)) << "nothing moved since the build";

    // These 94 characters at twice the size need far more room than the first text did.
    for (char32_t c = U'!'; c <= U'~'; ++c) small.Glyph(c, 48);  // grow it further
    ASSERT_GT(small.Height(), heightAfterBuild);
    EXPECT_TRUE(early.RefreshUvs(small));
    // The layout was not built again: the refresh alone rewrote the coordinates in the stored
    // quads.
    EXPECT_FLOAT_EQ(early.Result().quads[0].v0, p->v1);
    EXPECT_FLOAT_EQ(early.Result().quads[0].v1, p->v0);
    // Glyphs keep their pixel position while the height they are divided by changes. A lower edge
    // at row 32 is 0.5 in an atlas 64 high but 0.25 in one 128 high, which is why old coordinates
    // go stale.
    EXPECT_FLOAT_EQ(p->v1, float(p->atlasY + p->height) / float(small.Height()));
}

TEST_F(TextLayoutTest, GarbageBytesNeverBreakLayout) {
    // The fixed seed produces the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string bytes;
    for (int round = 0; round < 200; ++round) {
        bytes.resize(rng() % 64);
        for (char& b : bytes) b = char(rng() & 0xFF);
        // The width can be 0, so this also covers wrapping with no room at all, under each of the
        // nine anchors.
        const TextLayoutResult& r = Lay(bytes, {float(rng() % 200), 100}, TextAnchor(rng() % 9));
        for (const TextQuad& q : r.quads) {
            ASSERT_TRUE(std::isfinite(q.x0) && std::isfinite(q.y0) && std::isfinite(q.v0));
            // Strictly less: a glyph with nothing to draw must leave no quad, not an empty one.
            ASSERT_LT(q.x0, q.x1);
            ASSERT_LT(q.y0, q.y1);
        }
    }
    // A lone bad byte still shows up as a replacement mark.
    EXPECT_EQ(Lay("\xFF", {100, 100}).quads.size(), 1u);
    EXPECT_TRUE(Lay("", {100, 100}).quads.empty());
}

// Uses no fixture, so it runs even where no font can be found. Without a font the line count is 0,
// although the text is not empty.
TEST(TextLayoutNoFont, LaysOutNothing) {
    GlyphAtlas atlas(nullptr);
    TextLayout layout;
    const TextLayoutResult& r = layout.Build(atlas, "Start Game", {100, 100}, TextSettings{});
    EXPECT_TRUE(r.quads.empty());
    EXPECT_EQ(r.lineCount, 0);
}
