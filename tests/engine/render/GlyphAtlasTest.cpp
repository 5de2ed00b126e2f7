/*
 * Checks the atlas that rasterises glyphs on demand into one shared texture and hands out pointers
 * to cached entries. A glyph is looked up by character and pixel size, and its entry is then
 * compared with the texture's pixels, version and changed rows. Several tests keep an entry's
 * pointer while more glyphs are added, so they also require that entries stay where they are when
 * the texture grows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/FontFixture.h"

using eng::AtlasGlyph;
using eng::GlyphAtlas;

namespace {

// Coverage of a glyph's cell in the atlas: the number of clearly inked texels.
int InkedTexels(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    // Pixels holds one byte per texel, row after row: in an atlas 128 wide, texel (5, 2) is byte 2
    // * 128 + 5 = 261. The threshold leaves out the faint edges of antialiasing.
    int inked = 0;
    for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
        for (int x = g.atlasX; x < g.atlasX + g.width; ++x)
            inked += atlas.Pixels()[size_t(y) * size_t(atlas.Width()) + size_t(x)] > 128;
    return inked;
}

// Returns a copy of the cell, so it can be compared with the atlas after the texture has grown.
std::vector<uint8_t> CellPixels(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    std::vector<uint8_t> cell;
    for (int y = g.atlasY; y < g.atlasY + g.height; ++y)
        for (int x = g.atlasX; x < g.atlasX + g.width; ++x)
            cell.push_back(atlas.Pixels()[size_t(y) * size_t(atlas.Width()) + size_t(x)]);
    return cell;
}

// Texture coordinates are fractions of the current size, so v changes when the height does: a cell
// at row 16 has v0 = 0.5 at height 32 and 0.25 at height 64.
void ExpectUvMatchesCell(const GlyphAtlas& atlas, const AtlasGlyph& g) {
    EXPECT_FLOAT_EQ(g.u0, float(g.atlasX) / float(atlas.Width()));
    EXPECT_FLOAT_EQ(g.u1, float(g.atlasX + g.width) / float(atlas.Width()));
    EXPECT_FLOAT_EQ(g.v0, float(g.atlasY) / float(atlas.Height()));
    EXPECT_FLOAT_EQ(g.v1, float(g.atlasY + g.height) / float(atlas.Height()));
}

}  // namespace

using GlyphAtlasTest = FontFixture;

TEST_F(GlyphAtlasTest, MenuStringsRasteriseRealGlyphs) {
    GlyphAtlas atlas(font);
    std::vector<std::string> texts = {"Start Game", "Not enough coins"};
    if (HasChinese()) texts.insert(texts.end(), {"开始游戏", "金币不足", "设置"});
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::vector<char32_t> cps;
        eng::DecodeUtf8(text, cps);
        for (char32_t c : cps) {
            const AtlasGlyph* g = atlas.Glyph(c, 24);
            ASSERT_NE(g, nullptr);
            EXPECT_GT(g->advance, 0);
            // A space must still move the pen on, so it has an advance but no bitmap.
            if (c == U' ') {
                EXPECT_TRUE(g->empty()) << "a space draws nothing";
                continue;
            }
            EXPECT_NE(g->glyphIndex, 0) << "the font's own glyph, not .notdef";
            ASSERT_FALSE(g->empty());
            EXPECT_GT(InkedTexels(atlas, *g), 4);
            ExpectUvMatchesCell(atlas, *g);
        }
    }
}

TEST_F(GlyphAtlasTest, CachedLookupsDoNotTouchTheTexture) {
    GlyphAtlas atlas(font);
    const AtlasGlyph* a = atlas.Glyph(U'A', 20);
    uint64_t v = atlas.Version();
    // The same pointer means the cached entry was returned, and the unchanged version means the
    // texture need not be uploaded again.
    EXPECT_EQ(atlas.Glyph(U'A', 20), a);
    EXPECT_EQ(atlas.Version(), v);

    // Forgets the rows the first glyph touched, so the range read below can only come from the
    // larger one.
    atlas.ClearDirty();
    const AtlasGlyph* big = atlas.Glyph(U'A', 40);  // a new size is a new bitmap
    EXPECT_NE(big, a);
    EXPECT_GT(big->height, a->height);
    EXPECT_GT(atlas.Version(), v);
    GlyphAtlas::RowRange dirty = atlas.DirtyRows();
    EXPECT_LE(dirty.begin, big->atlasY);
    EXPECT_GE(dirty.end, big->atlasY + big->height);

    // Out-of-range sizes clamp instead of allocating huge bitmaps or dividing by zero.
    EXPECT_EQ(atlas.Glyph(U'A', 100000), atlas.Glyph(U'A', GlyphAtlas::kMaxPixelSize));
    EXPECT_EQ(atlas.Glyph(U'A', -3), atlas.Glyph(U'A', GlyphAtlas::kMinPixelSize));
}

TEST_F(GlyphAtlasTest, MissingCharactersShareOneVisibleNotdef) {
    std::vector<char32_t> missing;
    for (char32_t c : {U'\U0001F600', U'\U0001F680', U'\U00010400', U'\U0001D11E', U'\U00013000'})
        if (!font->HasGlyph(c)) missing.push_back(c);
    // Two missing characters are needed to show that they share an entry.
    if (missing.size() < 2) GTEST_SKIP() << "the system font covers every probe character";

    GlyphAtlas atlas(font);
    const AtlasGlyph* first = atlas.Glyph(missing[0], 24);
    EXPECT_EQ(first->glyphIndex, 0);
    EXPECT_FALSE(first->empty()) << ".notdef or a box, never nothing";
    EXPECT_GT(InkedTexels(atlas, *first), 4);
    EXPECT_EQ(atlas.Glyph(missing[1], 24), first);
    // Surrogates and values past Unicode come out as the replacement character.
    EXPECT_EQ(atlas.Glyph(0xD800, 24), atlas.Glyph(0xFFFD, 24));
    EXPECT_EQ(atlas.Glyph(0x7FFFFFFF, 24), atlas.Glyph(0xFFFD, 24));
}

TEST_F(GlyphAtlasTest, GrowsWhenFullAndKeepsOldGlyphs) {
    // 128 x 32 holds a handful of 20 px glyphs; printable ASCII at three sizes needs
    // several doublings.
    GlyphAtlas atlas(font, 128, 32, 2048);
    const AtlasGlyph* first = atlas.Glyph(U'G', 20);
    const std::vector<uint8_t> firstCell = CellPixels(atlas, *first);
    const int firstY = first->atlasY;

    // '!' to '~' is 94 characters, so three sizes make 282 glyphs.
    for (int size : {20, 28, 36})
        for (char32_t c = U'!'; c <= U'~'; ++c) atlas.Glyph(c, size);

    EXPECT_GT(atlas.Height(), 32);
    EXPECT_LE(atlas.Height(), 2048);
    EXPECT_EQ(atlas.Pixels().size(), size_t(atlas.Width()) * size_t(atlas.Height()));
    // Same texels in the same rows; only the v coordinates follow the taller texture.
    EXPECT_EQ(first->atlasY, firstY);
    // The entry is read again after the growth, and its rows must still hold the texels copied
    // before it.
    EXPECT_EQ(CellPixels(atlas, *first), firstCell);
    ExpectUvMatchesCell(atlas, *first);
    EXPECT_EQ(atlas.Glyph(U'G', 20), first);

    // Every glyph got its own cell: no two overlap.
    std::vector<const AtlasGlyph*> all;
    for (int size : {20, 28, 36})
        for (char32_t c = U'!'; c <= U'~'; ++c) all.push_back(atlas.Glyph(c, size));
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const AtlasGlyph &a = *all[i], &b = *all[j];
            // Two cells are apart when one ends at or before the start of the other along x or y.
            // Touching edges are allowed, because the end column and row lie outside the cell.
            bool apart = a.atlasX + a.width <= b.atlasX || b.atlasX + b.width <= a.atlasX ||
                         a.atlasY + a.height <= b.atlasY || b.atlasY + b.height <= a.atlasY;
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
}

TEST_F(GlyphAtlasTest, FullAtlasDropsBitmapsButKeepsAdvances) {
    eng::Log::SetEcho(false);
    eng::Log::Clear();
    // Height may double just once, from 32 to 64, which is too little for 26 capitals at 30 px.
    GlyphAtlas atlas(font, 64, 32, 64);
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.Glyph(c, 30);
    EXPECT_EQ(atlas.Height(), 64);
    EXPECT_TRUE(eng::Log::Contains("GlyphAtlas: full at 64x64"));
    // W comes late in the alphabet, after the space has run out. Its entry exists without a
    // bitmap, but the advance is kept so that the following text does not collapse onto it.
    const AtlasGlyph* late = atlas.Glyph(U'W', 30);
    EXPECT_TRUE(late->empty());
    EXPECT_GT(late->advance, 10) << "text after the overflow still spaces out";
}

// Without a font the atlas still returns an entry, blank and with no advance, so callers need no
// null check of their own.
TEST(GlyphAtlasNoFont, EveryGlyphIsBlank) {
    GlyphAtlas atlas(nullptr);
    const AtlasGlyph* g = atlas.Glyph(U'A', 20);
    EXPECT_TRUE(g->empty());
    EXPECT_EQ(g->advance, 0);
}
