/*
 * Turns PNG or JPEG bytes into RGBA8 pixels, and pixels back into PNG, through stb. Loading a file
 * reads it whole into memory and passes it to the same decoder that takes raw bytes. Writing a
 * file encodes in memory first, so an image that cannot be encoded leaves an existing file
 * untouched.
 */
#include "engine/platform/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Files bigger than this are not pictures we would ever show.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// Returning nullopt lets a caller store the message and leave in one statement, whatever type its
// optional holds.
std::nullopt_t Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

std::string Reason() {
    // stb's reasons are terse ("outofdata") and sometimes empty.
    const char* why = stbi_failure_reason();
    return why && *why ? why : "corrupt or truncated data";
}

bool IsPng(const uint8_t* d, size_t n) {
    static constexpr uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return n >= 8 && std::memcmp(d, kSig, 8) == 0;
}

bool IsJpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF; }

// Callback for stb's PNG writer: context is the vector in EncodePng, and each call adds its bytes
// at the end.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::optional<Image> DecodeImage(const uint8_t* data, size_t size, std::string* error) {
    if (!data || size == 0) return Fail(error, "empty image data");
    // stb takes the length as an int, so the INT_MAX bound keeps the cast below exact.
    if (size > kMaxFileBytes || size > size_t(INT_MAX)) return Fail(error, "image data too large");
    const bool png = IsPng(data, size);
    const bool jpeg = !png && IsJpeg(data, size);
    if (!png && !jpeg) return Fail(error, "not a PNG or JPEG");
    const char* kind = png ? "PNG" : "JPEG";

    // Check the size from the header before stb allocates anything for the pixels.
    int w = 0, h = 0, channels = 0;
    const int len = static_cast<int>(size);
    if (!stbi_info_from_memory(data, len, &w, &h, &channels))
        return Fail(error, std::string("bad ") + kind + " header: " + Reason());
    // 8192x2048 is exactly 16777216 pixels and passes; 8192x2049 is refused. The product is taken
    // in 64 bits.
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > kMaxImagePixels)
        return Fail(error, std::string(kind) + " too large: " + std::to_string(w) + "x" + std::to_string(h));

    int dw = 0, dh = 0;
    // Asking for 4 channels makes stb expand grey or RGB to RGBA; `channels` still receives the
    // file's own count, so it must not be used to size the buffer.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, len, &dw, &dh, &channels, 4),
                                                     stbi_image_free);
    if (!pixels) return Fail(error, std::string("bad ") + kind + ": " + Reason());
    // The limits were checked on w and h and the copy below is sized by them, so the decoded
    // picture must agree.
    if (dw != w || dh != h) return Fail(error, std::string("bad ") + kind + ": size changed");

    Image image;
    image.width = w;
    image.height = h;
    image.rgba.assign(pixels.get(), pixels.get() + size_t(w) * size_t(h) * 4);
    return image;
}

std::optional<Image> LoadImageFile(const std::string& path, std::string* error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return Fail(error, "cannot open " + path);
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Checked after each chunk, so reading stops at most one chunk past the limit.
        if (bytes.size() > kMaxFileBytes) return Fail(error, path + ": file too large");
    }
    // fread returns 0 both at end of file and on an error; only ferror tells them apart.
    if (std::ferror(file.get())) return Fail(error, "cannot read " + path);
    std::string why;
    auto image = DecodeImage(bytes.data(), bytes.size(), &why);
    if (!image) Fail(error, path + ": " + why);
    return image;
}

std::optional<std::vector<uint8_t>> EncodePng(const Image& image) {
    if (!image.Valid()) return std::nullopt;
    std::vector<uint8_t> out;
    if (!stbi_write_png_to_func(AppendBytes, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return std::nullopt;
    return out;
}

bool WritePng(const std::string& path, const Image& image) {
    auto bytes = EncodePng(image);
    if (!bytes) {
        Log::Line("WritePng: invalid image for " + path);
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) {
        Log::Line("WritePng: cannot open " + path + " for writing");
        return false;
    }
    bool ok = std::fwrite(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
    // fclose flushes buffered bytes, so its result counts too. It stands left of && so that it
    // runs even after a short write, and release() keeps the deleter from closing the file twice.
    ok = std::fclose(file.release()) == 0 && ok;
    if (!ok) Log::Line("WritePng: cannot write " + path);
    return ok;
}

}  // namespace eng
