/*
 * Exercises the image code in both directions: a small picture is encoded to PNG and decoded
 * again, a generated JPEG is decoded, and PNG files are written and loaded. Damaged or oversized
 * input is made by cutting or patching valid bytes, so each case fails at a chosen point. Failures
 * must come back as an empty result with a telling error text.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/platform/Image.h"

namespace eng {
namespace {

// 3x2 with distinct colours and alphas, so a swapped channel or row shows.
Image Sample() {
    Image img;
    img.width = 3;
    img.height = 2;
    // Four bytes a pixel, row by row: 3 * 2 * 4 = 24 values. The blue pixel has alpha 0, so a
    // codec that dropped the colour of transparent pixels would be noticed.
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0,  //
                10, 20, 30, 40, 200, 100, 50, 255, 1, 2, 3, 4};
    return img;
}

std::vector<uint8_t> SolidJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {r, g, b});
    std::vector<uint8_t> out;
    // The encoder delivers its output in pieces through the callback, which appends them to the
    // vector passed as context.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, w, h, 3, rgb.data(), 95);
    return out;
}

TEST(ImageTest, DecodesPngAndJpeg) {
    auto png = EncodePng(Sample());
    ASSERT_TRUE(png.has_value());
    std::string error;
    auto decoded = DecodeImage(png->data(), png->size(), &error);
    ASSERT_TRUE(decoded.has_value()) << error;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->rgba, Sample().rgba);

    auto jpeg = SolidJpeg(16, 8, 200, 40, 90);
    ASSERT_FALSE(jpeg.empty());
    auto photo = DecodeImage(jpeg.data(), jpeg.size(), &error);
    ASSERT_TRUE(photo.has_value()) << error;
    EXPECT_EQ(photo->width, 16);
    EXPECT_EQ(photo->height, 8);
    ASSERT_TRUE(photo->Valid());
    // JPEG is lossy, so colours may be off by up to 6. It has no alpha channel, so the decoder
    // must fill in 255.
    for (size_t i = 0; i < photo->rgba.size(); i += 4) {
        EXPECT_NEAR(photo->rgba[i], 200, 6);
        EXPECT_NEAR(photo->rgba[i + 1], 40, 6);
        EXPECT_NEAR(photo->rgba[i + 2], 90, 6);
        EXPECT_EQ(photo->rgba[i + 3], 255);
    }
}

TEST(ImageTest, RejectsGarbageTruncatedAndHugeData) {
    const auto png = *EncodePng(Sample());
    const auto jpeg = SolidJpeg(16, 8, 1, 2, 3);

    // A width of 60000 in the header: refused before any pixel memory is taken.
    auto wide = png;
    // Bytes 16 to 19 of a PNG hold the width, high byte first: 0xEA60 is 60000.
    wide[16] = 0, wide[17] = 0, wide[18] = 0xEA, wide[19] = 0x60;
    auto square = png;  // 8000x8000: each side fits, the area does not
    // 0x1F40 is 8000, written to the low bytes of width and height. The high bytes are already 0
    // because the sample is 3x2.
    square[18] = 0x1F, square[19] = 0x40, square[22] = 0x1F, square[23] = 0x40;

    const std::string garbage = "this is not a picture at all, just some text bytes";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The cuts follow the formats: 8 bytes are the PNG signature, 33 add the whole header chunk,
    // the last 12 are the end chunk, and a JPEG closes with a 2-byte end marker.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"text", {garbage.begin(), garbage.end()}, "not a PNG or JPEG"},
        {"png signature only", {png.begin(), png.begin() + 8}, "PNG"},
        {"png header only", {png.begin(), png.begin() + 33}, "PNG"},
        {"png cut in half", {png.begin(), png.begin() + png.size() / 2}, "PNG"},
        {"png without end", {png.begin(), png.end() - 12}, "PNG"},
        {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}, "JPEG"},
        {"jpeg cut in half", {jpeg.begin(), jpeg.begin() + jpeg.size() / 2}, "JPEG"},
        {"jpeg without end", {jpeg.begin(), jpeg.end() - 2}, "JPEG"},
        {"png too wide", wide, "too large"},
        {"png too many pixels", square, "too large"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeImage(c.bytes.data(), c.bytes.size(), &error).has_value()) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    // A null buffer with a nonzero size must be refused, and a caller may pass no error string.
    EXPECT_FALSE(DecodeImage(nullptr, 10, nullptr).has_value());
}

TEST(ImageTest, WritesAndLoadsPngFiles) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("platsvc_image_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();

    ASSERT_TRUE(WritePng(path, Sample()));
    std::string error;
    auto loaded = LoadImageFile(path, &error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_EQ(loaded->rgba, Sample().rgba);

    // The parent directory does not exist, and writing must fail instead of creating it.
    EXPECT_FALSE(WritePng((dir / "missing" / "shot.png").string(), Sample()));
    Image broken = Sample();
    // Leaves 23 bytes where 3x2 needs 24.
    broken.rgba.pop_back();
    EXPECT_FALSE(WritePng(path, broken));

    EXPECT_FALSE(LoadImageFile((dir / "none.png").string(), &error).has_value());
    EXPECT_NE(error.find("none.png"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace eng
