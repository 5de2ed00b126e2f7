#pragma once
// A TrueType font read from a file (a .ttf or one face of a .ttc collection).
//
// The game ships no font of its own: Default() picks a system font that covers Latin
// and Chinese. Sizes are in pixels per em, so a 32 px font draws a CJK ideograph
// (one em wide) about 32 pixels across. Rasterisation happens in GlyphAtlas; this class
// only answers metrics and renders single glyphs into caller-owned memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Where a font lives: the file and the face inside it (0 for a plain .ttf).
struct FontSource {
    std::string path;
    int faceIndex = 0;
    bool empty() const { return path.empty(); }
};

// Line metrics at one pixel size, in pixels, y up: ascent above the baseline is
// positive, descent below it is negative.
struct FontLineMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    float LineHeight() const { return ascent - descent + lineGap; }
};

// Bitmap box of one glyph at one size relative to the pen on the baseline, in whole
// pixels and y DOWN (the way rasterisers count rows): x0,y0 is the top-left corner,
// so y0 is negative for anything above the baseline.
struct GlyphBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a font file; face picks one font of a .ttc collection. Logs a line and
    // returns null when the file is missing, unreadable or not a TrueType font.
    static std::unique_ptr<Font> Load(const FontSource& source);

    // Same from bytes already in memory (name is used in log lines only).
    static std::unique_ptr<Font> FromMemory(std::vector<unsigned char> data, int faceIndex,
                                            std::string name);

    // The system font to use for all text: the WenQuanYi collection when installed,
    // else fontconfig's choice for Simplified Chinese, else any sans font. Empty when
    // nothing usable is installed.
    static FontSource FindSystemFont();

    // The shared default font, loaded once on first use; null (with one clear log line)
    // when no font is installed. Text then lays out to nothing instead of failing.
    static std::shared_ptr<Font> Default();

    const std::string& Name() const { return name; }
    int FaceIndex() const { return faceIndex; }

    // Glyph index for a codepoint; 0 (the font's .notdef) when the font lacks it.
    int FindGlyph(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const { return FindGlyph(codepoint) != 0; }
    int GlyphCount() const;

    // Scale from font units to pixels for a size in pixels per em.
    float ScaleForSize(float pixelsPerEm) const;

    FontLineMetrics LineMetrics(float pixelsPerEm) const;
    float Advance(int glyph, float pixelsPerEm) const;
    float Kerning(int leftGlyph, int rightGlyph, float pixelsPerEm) const;

    // True when the glyph has no outline (a space, or an empty .notdef).
    bool IsEmptyGlyph(int glyph) const;
    GlyphBox BitmapBox(int glyph, float pixelsPerEm) const;

    // Renders the glyph's coverage (0..255) into out, rows of `stride` bytes, top row
    // first; the area must be at least BitmapBox(glyph, size) large.
    void Render(int glyph, float pixelsPerEm, uint8_t* out, int width, int height, int stride) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl, std::string name, int faceIndex);

    std::unique_ptr<Impl> impl;
    std::string name;
    int faceIndex = 0;
};

}  // namespace eng
