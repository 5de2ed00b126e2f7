#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace eng {

namespace {
// One empty texel right and below every glyph so bilinear filtering never pulls in a
// neighbour's edge.
constexpr int kPadding = 1;

uint64_t Key(uint32_t id, int pixelSize) { return (uint64_t(id) << 16) | uint64_t(pixelSize); }

bool IsScalarValue(uint32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }
}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<Font> font_, int width_, int initialHeight, int maxHeight_)
    : font(std::move(font_)),
      width(std::max(width_, 16)),
      height(std::max(initialHeight, 16)),
      maxHeight(std::max(maxHeight_, height)) {
    pixels.assign(size_t(width) * size_t(height), 0);
}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph* GlyphAtlas::Glyph(uint32_t codepoint, int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (!IsScalarValue(codepoint)) codepoint = 0xFFFD;
    uint64_t key = Key(codepoint, pixelSize);
    if (auto it = byCodepoint.find(key); it != byCodepoint.end()) return it->second;
    int glyphIndex = font ? font->FindGlyph(codepoint) : 0;
    AtlasGlyph* g = &Rasterise(glyphIndex, pixelSize);
    byCodepoint.emplace(key, g);
    return g;
}

AtlasGlyph& GlyphAtlas::Rasterise(int glyphIndex, int pixelSize) {
    uint64_t key = Key(uint32_t(glyphIndex), pixelSize);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    AtlasGlyph& g = glyphs[key];  // node-based map: the address stays put
    g.glyphIndex = glyphIndex;
    if (!font) return g;

    const float size = float(pixelSize);
    g.advance = font->Advance(glyphIndex, size);
    GlyphBox box;
    bool drawBox = false;
    if (!font->IsEmptyGlyph(glyphIndex)) {
        box = font->BitmapBox(glyphIndex, size);
    }
    if (box.width() <= 0 || box.height() <= 0) {
        if (glyphIndex != 0) return g;  // blank by design (space and friends)
        // The font's .notdef has no outline: draw a hollow box so a missing
        // character is still visible instead of silently vanishing.
        int w = std::max(pixelSize / 2, 3), h = std::max(pixelSize * 7 / 10, 4);
        int side = std::max(1, pixelSize / 16);
        box = {side, -h, side + w, 0};
        g.advance = float(w + 2 * side);
        drawBox = true;
    }

    int x = 0, y = 0;
    if (!Allocate(box.width() + kPadding, box.height() + kPadding, x, y)) {
        if (!reportedFull) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "GlyphAtlas: full at %dx%d; glyph %d at %d px (and any other that does not fit) is not drawn", width,
                          height, glyphIndex, pixelSize);
            Log::Line(line);
            reportedFull = true;
        }
        return g;  // keeps its advance so the text around it still lines up
    }
    g.bearingX = box.x0;
    g.top = -box.y0;
    g.width = box.width();
    g.height = box.height();
    g.atlasX = x;
    g.atlasY = y;
    UpdateUv(g);
    if (drawBox)
        DrawBox(g);
    else
        font->Render(glyphIndex, size, &pixels[size_t(y) * size_t(width) + size_t(x)], g.width, g.height, width);
    MarkDirty(y, y + g.height);
    ++version;
    return g;
}

// Shelf packing: glyphs of one size have nearly one height, so rows of similar height
// waste little and placing a glyph is a short scan.
bool GlyphAtlas::Allocate(int w, int h, int& outX, int& outY) {
    if (w > width) return false;
    Shelf* best = nullptr;
    for (Shelf& s : shelves) {
        if (s.height < h || s.height > h + h / 4 + 4 || s.x + w > width) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        int shelfHeight = (h + 3) & ~3;  // rounding lets neighbouring sizes share a shelf
        int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + shelfHeight > height && !Grow(top + shelfHeight)) {
            // No room for a rounded shelf; the exact height may still fit at the bottom.
            shelfHeight = h;
            if (top + shelfHeight > height && !Grow(top + shelfHeight)) return false;
        }
        shelves.push_back({top, shelfHeight, 0});
        best = &shelves.back();
    }
    outX = best->x;
    outY = best->y;
    best->x += w;
    return true;
}

bool GlyphAtlas::Grow(int neededHeight) {
    if (neededHeight > maxHeight) return false;
    int newHeight = height;
    while (newHeight < neededHeight) newHeight = std::min(newHeight * 2, maxHeight);
    // Rows are appended below, so every existing glyph keeps its texels.
    pixels.resize(size_t(width) * size_t(newHeight), 0);
    height = newHeight;
    for (auto& [key, g] : glyphs) UpdateUv(g);
    MarkDirty(0, height);  // the texture must be reallocated anyway
    ++version;
    return true;
}

void GlyphAtlas::DrawBox(const AtlasGlyph& g) {
    int side = std::max(1, g.height / 12);
    for (int row = 0; row < g.height; ++row) {
        uint8_t* line = &pixels[size_t(g.atlasY + row) * size_t(width) + size_t(g.atlasX)];
        bool edgeRow = row < side || row >= g.height - side;
        for (int col = 0; col < g.width; ++col)
            line[col] = (edgeRow || col < side || col >= g.width - side) ? 255 : 0;
    }
}

void GlyphAtlas::UpdateUv(AtlasGlyph& g) const {
    g.u0 = float(g.atlasX) / float(width);
    g.v0 = float(g.atlasY) / float(height);
    g.u1 = float(g.atlasX + g.width) / float(width);
    g.v1 = float(g.atlasY + g.height) / float(height);
}

void GlyphAtlas::MarkDirty(int y0, int y1) {
    if (dirty.begin == dirty.end) {
        dirty = {y0, y1};
    } else {
        dirty.begin = std::min(dirty.begin, y0);
        dirty.end = std::max(dirty.end, y1);
    }
}

}  // namespace eng
