#pragma once
// UTF-8 text → glyph quads inside a UI rect.
//
// Coordinates are pixels relative to the rect's bottom-left corner with y UP, the way
// UI rects are measured: (0, 0) is the lower-left corner and (width, height) the
// upper-right one. Text that does not fit keeps going past the edges (no truncation,
// no best fit); the renderer clips if it wants to.
//
// Lines break at "\n" and, with wrapping on, at the rect width: Latin text between
// words (a word longer than the whole line is split), CJK text between any two
// characters except before closing punctuation or after opening punctuation.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GlyphAtlas;
struct AtlasGlyph;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextSettings {
    int fontSize = 14;                       // pixels per em
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;                // multiple of the font's line height
    bool wrap = true;                        // false: lines run past the right edge
};

// One glyph to draw. (u0, v0) is the texture coordinate of corner (x0, y0), the
// lower-left one; (u1, v1) belongs to (x1, y1), the upper-right one. The atlas stores
// rows top-down, so v0 > v1.
struct TextQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    Color color;
};

struct TextLayoutResult {
    std::vector<TextQuad> quads;
    float preferredWidth = 0;   // widest line when breaking at "\n" only
    float preferredHeight = 0;  // height of all lines as laid out (wrapped at the rect width)
    int lineCount = 0;
};

// Decodes UTF-8 into codepoints (appending to out). Each malformed sequence (stray
// continuation byte, overlong form, surrogate, value past U+10FFFF, cut-off sequence)
// becomes one U+FFFD, so bad text shows a replacement mark instead of failing.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

class TextLayout {
public:
    // Lays the text out; the result stays valid until the next Build. Scratch buffers
    // are kept between calls, so rebuilding a text of similar length allocates nothing.
    const TextLayoutResult& Build(GlyphAtlas& atlas, std::string_view utf8, Vector2 rectSize,
                                  const TextSettings& settings);
    const TextLayoutResult& Result() const { return result; }

    // The atlas grows by adding rows, which moves every v coordinate. Call before
    // drawing with the atlas the layout was built with; it re-reads the UVs when the
    // atlas height changed and returns true if it did.
    bool RefreshUvs(const GlyphAtlas& atlas);

private:
    struct Item {
        const AtlasGlyph* glyph = nullptr;  // null: nothing to draw and no width
        char32_t codepoint = 0;
        float advance = 0;
        float kern = 0;  // adjustment against the previous item on the same line
    };
    struct Line {
        size_t begin = 0, end = 0;  // items [begin, end)
        float width = 0;
    };
    void BreakParagraph(size_t begin, size_t end, float maxWidth, bool wrap);
    float MeasureRun(size_t begin, size_t end) const;

    std::vector<char32_t> codepoints;
    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<const AtlasGlyph*> quadGlyphs;  // parallel to result.quads
    TextLayoutResult result;
    const GlyphAtlas* builtWith = nullptr;
    int builtAtlasHeight = 0;
};

}  // namespace eng
