#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"

namespace eng {

// ---------------------------------------------------------------------------------
// UTF-8
// ---------------------------------------------------------------------------------

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    constexpr char32_t kReplacement = 0xFFFD;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned b0 = s[i];
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        // The lead byte fixes the length and the range of the second byte; the narrow
        // ranges after E0, ED, F0 and F4 are what rule out overlong forms, surrogates
        // and values past U+10FFFF.
        int length = 0;
        unsigned lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        }
        if (length == 0) {  // stray continuation byte, C0/C1, or F5..FF
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t cp = b0 & (0xFF >> (length + 1));
        int consumed = 1;
        bool valid = true;
        for (; consumed < length; ++consumed) {
            if (i + size_t(consumed) >= n) {
                valid = false;
                break;
            }
            unsigned b = s[i + size_t(consumed)];
            unsigned bl = consumed == 1 ? lo : 0x80, bh = consumed == 1 ? hi : 0xBF;
            if (b < bl || b > bh) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        // A broken sequence is replaced as a whole up to the offending byte, which is
        // then read again as the start of what follows.
        out.push_back(valid ? cp : kReplacement);
        i += size_t(consumed);
    }
}

// ---------------------------------------------------------------------------------
// Character classes for line breaking
// ---------------------------------------------------------------------------------

namespace {

bool IsNewline(char32_t c) { return c == U'\n'; }

// Spaces where a line may end; they hang past the edge instead of forcing a break.
bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B; }

// Characters laid out one by one (no spaces between words): CJK ideographs and
// symbols, kana, fullwidth forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Never starts a line.
bool IsClosingPunct(char32_t c) {
    switch (c) {
        case U',': case U'.': case U'!': case U'?': case U':': case U';': case U')': case U']':
        case U'}': case U'%':
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A:
        case 0xFF1B: case 0xFF09: case 0xFF3D: case 0xFF5D: case 0x3009: case 0x300B: case 0x300D:
        case 0x300F: case 0x3011: case 0x3015: case 0x3017: case 0x2019: case 0x201D: case 0x2026:
        case 0x30FC: case 0x00B7: case 0x30FB:
            return true;
        default:
            return false;
    }
}

// Never ends a line.
bool IsOpeningPunct(char32_t c) {
    switch (c) {
        case U'(': case U'[': case U'{':
        case 0xFF08: case 0xFF3B: case 0xFF5B: case 0x3008: case 0x300A: case 0x300C: case 0x300E:
        case 0x3010: case 0x3014: case 0x3016: case 0x2018: case 0x201C:
            return true;
        default:
            return false;
    }
}

// May a new line start at `cur`, right after `prev`?
bool CanBreakBetween(char32_t prev, char32_t cur) {
    if (IsBreakSpace(cur)) return false;  // spaces stay with the line they end
    if (IsBreakSpace(prev)) return true;
    if (!IsCjk(prev) && !IsCjk(cur)) return false;
    return !IsClosingPunct(cur) && !IsOpeningPunct(prev);
}

// Control characters take no room and draw nothing.
bool IsInvisible(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200B || c == 0xFEFF;
}

constexpr int kTabSpaces = 4;

}  // namespace

// ---------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------

float TextLayout::MeasureRun(size_t begin, size_t end) const {
    while (end > begin && IsBreakSpace(items[end - 1].codepoint)) --end;  // trailing spaces hang
    float w = 0;
    for (size_t i = begin; i < end; ++i) w += items[i].advance + (i > begin ? items[i].kern : 0.0f);
    return w;
}

// Greedy breaking: fill the line until a visible character would cross the edge, then
// go back to the last break opportunity (or split right here when the line has none).
void TextLayout::BreakParagraph(size_t begin, size_t end, float maxWidth, bool wrap) {
    if (begin == end) {
        lines.push_back({begin, end, 0});
        return;
    }
    size_t i = begin;
    while (i < end) {
        const size_t lineStart = i;
        size_t lineEnd = end;
        size_t lastBreak = 0;  // 0: none yet (a break at lineStart would make an empty line)
        float x = 0;
        for (size_t j = lineStart; j < end; ++j) {
            const Item& it = items[j];
            if (j > lineStart && CanBreakBetween(items[j - 1].codepoint, it.codepoint)) lastBreak = j;
            float step = it.advance + (j > lineStart ? it.kern : 0.0f);
            if (wrap && j > lineStart && !IsBreakSpace(it.codepoint) && x + step > maxWidth + 0.01f) {
                lineEnd = lastBreak > lineStart ? lastBreak : j;
                break;
            }
            x += step;
        }
        lines.push_back({lineStart, lineEnd, MeasureRun(lineStart, lineEnd)});
        i = lineEnd;
        // A wrapped line swallows the spaces at the break.
        while (i < end && IsBreakSpace(items[i].codepoint)) ++i;
    }
}

const TextLayoutResult& TextLayout::Build(GlyphAtlas& atlas, std::string_view utf8, Vector2 rectSize,
                                          const TextSettings& settings) {
    result.quads.clear();
    result.preferredWidth = result.preferredHeight = 0;
    result.lineCount = 0;
    quadGlyphs.clear();
    codepoints.clear();
    items.clear();
    lines.clear();
    builtWith = &atlas;
    builtAtlasHeight = atlas.Height();

    const Font* font = atlas.GetFont();
    if (!font || utf8.empty()) return result;
    const int size = std::clamp(settings.fontSize, GlyphAtlas::kMinPixelSize, GlyphAtlas::kMaxPixelSize);

    // 1. Resolve every character to its atlas glyph first: the atlas may grow while
    //    rasterising, and the UVs are read only once it has settled.
    DecodeUtf8(utf8, codepoints);
    const AtlasGlyph* space = atlas.Glyph(U' ', size);
    const AtlasGlyph* prev = nullptr;
    for (size_t k = 0; k < codepoints.size(); ++k) {
        char32_t c = codepoints[k];
        if (c == U'\r') {  // "\r\n" and a lone "\r" both end a line
            if (k + 1 < codepoints.size() && codepoints[k + 1] == U'\n') continue;
            c = U'\n';
        }
        Item it;
        it.codepoint = c;
        if (c == U'\t') {
            it.glyph = space;
            it.advance = space->advance * kTabSpaces;
        } else if (!IsInvisible(c)) {
            it.glyph = atlas.Glyph(c, size);
            it.advance = it.glyph->advance;
            if (prev) it.kern = font->Kerning(prev->glyphIndex, it.glyph->glyphIndex, float(size));
        }
        prev = (c == U'\n') ? nullptr : (it.glyph ? it.glyph : prev);
        items.push_back(it);
    }

    // 2. Break into lines, paragraph by paragraph.
    const float maxWidth = rectSize.x;
    size_t paraStart = 0;
    for (size_t k = 0; k <= items.size(); ++k) {
        if (k < items.size() && !IsNewline(items[k].codepoint)) continue;
        result.preferredWidth = std::max(result.preferredWidth, MeasureRun(paraStart, k));
        BreakParagraph(paraStart, k, maxWidth, settings.wrap);
        paraStart = k + 1;
    }

    // 3. Place the lines in the rect.
    if (lines.empty()) return result;
    const FontLineMetrics m = font->LineMetrics(float(size));
    const float lineAdvance = m.LineHeight() * settings.lineSpacing;
    const float blockHeight = (m.ascent - m.descent) + lineAdvance * float(lines.size() - 1);
    result.lineCount = int(lines.size());
    result.preferredHeight = std::max(blockHeight, 0.0f);

    const int anchor = int(settings.alignment);
    const int column = anchor % 3, row = anchor / 3;  // column: left/centre/right, row: upper/middle/lower
    float blockTop = rectSize.y;
    if (row == 1) blockTop = (rectSize.y + blockHeight) * 0.5f;
    if (row == 2) blockTop = blockHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = 0;
        if (column == 1) x = (maxWidth - line.width) * 0.5f;
        if (column == 2) x = maxWidth - line.width;
        // Whole-pixel pen positions keep the bitmaps sharp: they were rasterised on the
        // pixel grid.
        x = std::round(x);
        const float baseline = std::round(blockTop - m.ascent - lineAdvance * float(li));
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items[k];
            if (k > line.begin) x += it.kern;
            if (it.glyph && !it.glyph->empty()) {
                const AtlasGlyph& g = *it.glyph;
                TextQuad q;
                q.x0 = std::round(x) + float(g.bearingX);
                q.x1 = q.x0 + float(g.width);
                q.y1 = baseline + float(g.top);
                q.y0 = q.y1 - float(g.height);
                q.color = settings.color;
                result.quads.push_back(q);
                quadGlyphs.push_back(&g);
            }
            x += it.advance;
        }
    }
    builtAtlasHeight = -1;  // fill UVs from the settled atlas
    RefreshUvs(atlas);
    return result;
}

bool TextLayout::RefreshUvs(const GlyphAtlas& atlas) {
    if (&atlas != builtWith || atlas.Height() == builtAtlasHeight) return false;
    builtAtlasHeight = atlas.Height();
    for (size_t i = 0; i < result.quads.size(); ++i) {
        TextQuad& q = result.quads[i];
        const AtlasGlyph& g = *quadGlyphs[i];
        q.u0 = g.u0;
        q.u1 = g.u1;
        q.v0 = g.v1;  // lower-left corner takes the glyph's bottom row
        q.v1 = g.v0;
    }
    return true;
}

}  // namespace eng
