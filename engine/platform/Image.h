#pragma once
// Decoding PNG and JPEG pictures (host pictures, content art) into RGBA8, and writing
// PNG (screenshots). stb stays behind this header.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Rows run top to bottom, four bytes per pixel (R, G, B, A), no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
};

// A hostile header must not make us allocate gigabytes: either side may reach
// kMaxImageSide, but the whole picture stays under kMaxImagePixels (64 MB of RGBA).
inline constexpr int kMaxImageSide = 8192;
inline constexpr int64_t kMaxImagePixels = int64_t(4096) * 4096;

// PNG or JPEG only (told apart by their signatures). On failure `error`, when given,
// says why, e.g. "not a PNG or JPEG" or "bad JPEG: expected marker".
std::optional<Image> DecodeImage(const uint8_t* data, size_t size, std::string* error = nullptr);
std::optional<Image> LoadImageFile(const std::string& path, std::string* error = nullptr);

// PNG bytes of `image`; nothing for an invalid image.
std::optional<std::vector<uint8_t>> EncodePng(const Image& image);
// Writes `image` as a PNG file; false (and a log line) when the image is invalid or
// the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace eng
