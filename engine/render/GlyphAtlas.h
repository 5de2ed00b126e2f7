#pragma once
// One alpha-only texture, kept as CPU pixels, holding every glyph that text has asked
// for so far: rasterised on first use per (codepoint, pixel size) and packed on shelves.
//
// The atlas keeps its width and doubles its height when it fills (up to maxHeight).
// Rows never move, so a glyph keeps its pixels; only its v coordinates shrink with the
// taller texture. Cached glyphs are updated in place, and layouts made earlier rescale
// their v's with TextLayout::RefreshUvs. The renderer re-uploads when Version() moves.
//
// Texture convention: row 0 of Pixels() is the first row uploaded (v = 0); v grows
// downwards through the buffer.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Font;

struct AtlasGlyph {
    // Metrics in pixels at this glyph's size, y up from the baseline.
    float advance = 0;
    int bearingX = 0;  // left edge of the bitmap from the pen
    int top = 0;       // top edge of the bitmap above the baseline
    int width = 0;     // 0 for blank glyphs such as the space: nothing to draw
    int height = 0;
    int glyphIndex = 0;  // in the font; 0 for a missing character (drawn as .notdef or a box)
    // Where the bitmap sits in the atlas, in pixels and in texture coordinates.
    int atlasX = 0, atlasY = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // (u0, v0) top-left texel corner, (u1, v1) bottom-right
    bool empty() const { return width == 0 || height == 0; }
};

class GlyphAtlas {
public:
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 256;

    // A null font is allowed: every glyph is then blank, so text lays out to nothing.
    explicit GlyphAtlas(std::shared_ptr<Font> font, int width = 1024, int initialHeight = 256,
                        int maxHeight = 4096);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph for a codepoint at a size (clamped to kMin..kMaxPixelSize), rasterised
    // on first use. Never null; the pointer stays valid for the atlas's lifetime and
    // its UVs follow the atlas as it grows. When the atlas is full the glyph keeps its
    // advance but has no bitmap (one log line says so).
    const AtlasGlyph* Glyph(uint32_t codepoint, int pixelSize);

    const Font* GetFont() const { return font.get(); }
    const std::shared_ptr<Font>& SharedFont() const { return font; }

    int Width() const { return width; }
    int Height() const { return height; }
    int MaxHeight() const { return maxHeight; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }

    // Bumps whenever pixels change or the texture grows: upload again when it differs
    // from what was uploaded last.
    uint64_t Version() const { return version; }
    // Rows changed since the last ClearDirty (begin == end when none): lets the
    // renderer upload a band instead of the whole texture.
    struct RowRange {
        int begin = 0, end = 0;
    };
    RowRange DirtyRows() const { return dirty; }
    void ClearDirty() { dirty = {}; }

    size_t GlyphCount() const { return glyphs.size(); }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    AtlasGlyph& Rasterise(int glyphIndex, int pixelSize);
    bool Allocate(int w, int h, int& outX, int& outY);
    bool Grow(int neededHeight);
    void DrawBox(const AtlasGlyph& g);
    void UpdateUv(AtlasGlyph& g) const;
    void MarkDirty(int y0, int y1);

    std::shared_ptr<Font> font;
    int width, height, maxHeight;
    std::vector<uint8_t> pixels;
    std::vector<Shelf> shelves;
    // Bitmaps are stored per (glyph index, size), so every missing character shares one
    // box; lookups go through (codepoint, size) to skip the font's cmap search.
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    std::unordered_map<uint64_t, AtlasGlyph*> byCodepoint;
    uint64_t version = 1;
    RowRange dirty;
    bool reportedFull = false;
};

}  // namespace eng
