/*
 * Loads TrueType faces through stb_truetype and picks a system font for text. Bytes from disk or
 * memory end up in FromMemory, which checks headers and offsets before stb follows them and keeps
 * the buffer beside the stb state that points into it. Default runs the search and the load once
 * and shares the result. The measuring and rendering calls multiply stb's font units by one common
 * scale, so sizes from different calls agree.
 */
#include "engine/render/Font.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>  // the implementation is compiled into libstb

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace eng {

struct Font::Impl {
    // Must not be resized once stbtt_InitFont has run, since that could move the bytes. Handing
    // the owning unique_ptr around is fine: the Impl stays where it is.
    std::vector<unsigned char> data;  // stbtt_fontinfo points into this
    stbtt_fontinfo info{};
};

namespace {

// Font files are big-endian, so the bytes 01 02 read as 258. Nothing is bounds-checked here;
// callers first make sure the bytes exist.
uint32_t ReadU16(const std::vector<unsigned char>& d, size_t at) {
    return (uint32_t(d[at]) << 8) | d[at + 1];
}
uint32_t ReadU32(const std::vector<unsigned char>& d, size_t at) {
    return (uint32_t(d[at]) << 24) | (uint32_t(d[at + 1]) << 16) | (uint32_t(d[at + 2]) << 8) | d[at + 3];
}

// stb_truetype trusts its input; the table directory is checked here so a truncated
// or foreign file is refused before stb walks it.
bool TableDirectoryFits(const std::vector<unsigned char>& d, size_t offset) {
    // The directory is a 12-byte header with the table count at byte 4, then 16 bytes per table:
    // 10 tables at offset 0 need 172 bytes.
    if (offset + 12 > d.size()) return false;
    size_t tables = ReadU16(d, offset + 4);
    if (tables == 0 || offset + 12 + tables * 16 > d.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        size_t rec = offset + 12 + i * 16;
        // Table offsets count from the start of the file even for a face inside a collection, so
        // `offset` is not added. The 64-bit sum cannot wrap as a 32-bit one could.
        uint64_t start = ReadU32(d, rec + 8), length = ReadU32(d, rec + 12);
        if (start + length > d.size()) return false;
    }
    return true;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The stream was opened at its end, so tellg gives the size; an empty file gives 0 and a
    // failure -1, both refused below.
    std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(out.data()), size));
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// fontconfig's best match for a pattern; with `needChinese` the match must also hold
// a common ideograph, because fontconfig happily answers a Latin-only font.
FontSource MatchFontconfig(const char* pattern, bool needChinese) {
    FontSource found;
    if (!FcInit()) return found;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return found;
    // FcFontMatch expects a completed pattern: first the configuration's substitutions, then the
    // defaults.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* chars = nullptr;
        bool hasChinese = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                          FcCharSetHasChar(chars, 0x5B57);  // 字
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
            (hasChinese || !needChinese)) {
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
            // The string and the character set belong to `match`, so the path is copied before the
            // pattern is destroyed.
            found.path = reinterpret_cast<const char*>(file);
            found.faceIndex = index;
            if (!FileExists(found.path)) found = {};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return found;
}

}  // namespace

Font::Font(std::unique_ptr<Impl> impl_, std::string name_, int faceIndex_)
    : impl(std::move(impl_)), name(std::move(name_)), faceIndex(faceIndex_) {}

// Defined here because deleting the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const FontSource& source) {
    std::vector<unsigned char> data;
    if (source.path.empty() || !ReadFile(source.path, data)) {
        Log::Line("Font: cannot read font file '" + source.path + "'");
        return nullptr;
    }
    return FromMemory(std::move(data), source.faceIndex, source.path);
}

std::unique_ptr<Font> Font::FromMemory(std::vector<unsigned char> data, int face, std::string name) {
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(data);
    const auto& d = impl->data;
    // Twelve bytes cover the tag and the face count at byte 8, as far as the reads go before the
    // size is checked again.
    if (d.size() < 12) {
        Log::Line("Font: '" + name + "' is too short to be a TrueType font");
        return nullptr;
    }
    int faces = stbtt_GetNumberOfFonts(d.data());
    // A collection header lists its face offsets; check they lie inside the file
    // before stb reads through them.
    if (ReadU32(d, 0) == 0x74746366u) {  // 'ttcf'
        // Each face offset takes 4 bytes after the 12-byte header, so 3 faces need 24 bytes. Zero
        // faces leads to the error return below.
        size_t count = ReadU32(d, 8);
        if (12 + count * 4 > d.size()) faces = 0;
    }
    if (faces <= 0) {
        Log::Line("Font: '" + name + "' is not a TrueType font or collection");
        return nullptr;
    }
    if (face < 0 || face >= faces) {
        Log::Line("Font: '" + name + "' has " + std::to_string(faces) + " face(s); face " +
                  std::to_string(face) + " does not exist");
        return nullptr;
    }
    int offset = stbtt_GetFontOffsetForIndex(d.data(), face);
    // The order matters: a negative offset is refused before the cast to size_t, and the directory
    // is checked before stbtt_InitFont walks it.
    if (offset < 0 || !TableDirectoryFits(d, size_t(offset)) || !stbtt_InitFont(&impl->info, d.data(), offset)) {
        Log::Line("Font: '" + name + "' face " + std::to_string(face) + " is damaged or unsupported");
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(impl), std::move(name), face));
}

FontSource Font::FindSystemFont() {
    // Debian's fonts-wqy-microhei: one face that draws both Latin and Chinese well.
    static const char* const kPreferred = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    if (FileExists(kPreferred)) return {kPreferred, 0};

    // The first query insists on the ideograph; the second settles for a Latin-only font, so that
    // some text can still be drawn.
    if (FontSource s = MatchFontconfig("sans-serif:lang=zh-cn", true); !s.empty()) return s;
    if (FontSource s = MatchFontconfig("sans-serif", false); !s.empty()) return s;

    // No fontconfig answer (no config or cache in a bare container): try known files.
    static const char* const kFallbacks[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    };
    for (const char* path : kFallbacks)
        if (FileExists(path)) return {path, 0};
    return {};
}

std::shared_ptr<Font> Font::Default() {
    static std::once_flag once;
    static std::shared_ptr<Font> font;
    // Callers that arrive during the load wait for it. A failure counts as done too: the font then
    // stays null and is not searched for again.
    std::call_once(once, [] {
        FontSource source = FindSystemFont();
        if (source.empty()) {
            Log::Line("Font: no system font found (install fonts-wqy-microhei); text will not be drawn");
            return;
        }
        font = Load(source);
        if (!font) {
            Log::Line("Font: the system font '" + source.path + "' could not be loaded; text will not be drawn");
            return;
        }
        Log::Line("Font: using '" + source.path + "' face " + std::to_string(source.faceIndex));
        if (!font->HasGlyph(0x5B57))
            Log::Line("Font: '" + source.path + "' has no Chinese glyphs; Chinese text shows as boxes");
    });
    return font;
}

int Font::FindGlyph(uint32_t codepoint) const {
    // Stops at the last Unicode codepoint, which also keeps the cast to int from going negative.
    if (codepoint > 0x10FFFF) return 0;
    return stbtt_FindGlyphIndex(&impl->info, int(codepoint));
}

int Font::GlyphCount() const { return impl->info.numGlyphs; }

// With 2048 units per em, 32 px gives a scale of 1/64, so an advance of 1024 units becomes 16 px.
// Advance and LineMetrics return unrounded values.
float Font::ScaleForSize(float pixelsPerEm) const {
    return stbtt_ScaleForMappingEmToPixels(&impl->info, pixelsPerEm);
}

FontLineMetrics Font::LineMetrics(float pixelsPerEm) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    float s = ScaleForSize(pixelsPerEm);
    return {ascent * s, descent * s, gap * s};
}

float Font::Advance(int glyph, float pixelsPerEm) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl->info, glyph, &advance, &bearing);
    return advance * ScaleForSize(pixelsPerEm);
}

float Font::Kerning(int leftGlyph, int rightGlyph, float pixelsPerEm) const {
    // Both fields are table offsets, 0 when the font lacks the table; without either there is no
    // pair to look up.
    if (!impl->info.kern && !impl->info.gpos) return 0;
    return stbtt_GetGlyphKernAdvance(&impl->info, leftGlyph, rightGlyph) * ScaleForSize(pixelsPerEm);
}

bool Font::IsEmptyGlyph(int glyph) const { return stbtt_IsGlyphEmpty(&impl->info, glyph) != 0; }

GlyphBox Font::BitmapBox(int glyph, float pixelsPerEm) const {
    GlyphBox box;
    float s = ScaleForSize(pixelsPerEm);
    // Uses the same scale as Render and no subpixel shift, so the box fits the bitmap; change both
    // together.
    stbtt_GetGlyphBitmapBox(&impl->info, glyph, s, s, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

void Font::Render(int glyph, float pixelsPerEm, uint8_t* out, int width, int height, int stride) const {
    float s = ScaleForSize(pixelsPerEm);
    stbtt_MakeGlyphBitmap(&impl->info, out, width, height, stride, s, s, glyph);
}

}  // namespace eng
