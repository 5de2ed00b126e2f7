/*
 * Checks the Base64 decoder against known pairs and malformed text, then runs the encoder's output
 * back through the decoder. Failure is signalled by an empty optional, so each decode is tested
 * for a value before it is read.
 */
#include <gtest/gtest.h>

#include "engine/platform/Base64.h"

namespace eng {
namespace {

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Base64Test, DecodesGoodText) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmFy", "foobar"},
        {"Zg", "f"},     // padding left off
        {"Zm8", "fo"},
        {"Zm9v\r\nYmFy\n", "foobar"},  // wrapped by a host
        {" Zm 9v\tYg = = ", "foob"},
        {"+/+/", "\xfb\xff\xbf"},
    };
    for (const auto& [text, bytes] : cases) {
        auto decoded = DecodeBase64(text);
        ASSERT_TRUE(decoded.has_value()) << text;
        EXPECT_EQ(AsText(*decoded), bytes) << text;
    }
}

TEST(Base64Test, RejectsBadText) {
    // A lone leftover character holds only 6 bits, too few for a byte. Padding must fit the group
    // and end the text, and the '-' and '_' alphabet is refused.
    for (const char* text : {"Z", "Zm9vY", "Zg=", "Zg===", "Zm9v=", "=Zg=", "Zg==Zg==", "Zg=a", "====", "Z===",
                             "Zm9v!", "Zm9v-_", "Zm9\xc3\xa9", "Zm9v\x01"}) {
        EXPECT_FALSE(DecodeBase64(text).has_value()) << text;
    }
    // The explicit length keeps the zero byte in the view; a plain C string would end after "Zm".
    EXPECT_FALSE(DecodeBase64(std::string_view("Zm\0v", 4)).has_value());
}

TEST(Base64Test, EncodeRoundTripsEveryByte) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    // Takes n through 0 to 8, then 69, 130, 191 and 252, which covers all three remainders of a
    // division by 3 and so each padding length.
    for (size_t n = 0; n <= all.size(); n += (n < 8 ? 1 : 61)) {
        std::vector<uint8_t> part(all.begin(), all.begin() + n);
        const std::string text = EncodeBase64(part);
        EXPECT_EQ(text.size() % 4, 0u);
        auto back = DecodeBase64(text);
        ASSERT_TRUE(back.has_value()) << n;
        EXPECT_EQ(*back, part) << n;
    }
    // Fixes the exact text, since a round trip alone would also pass if both sides shared a wrong
    // alphabet.
    EXPECT_EQ(EncodeBase64(std::vector<uint8_t>{'f', 'o', 'o', 'b'}), "Zm9vYg==");
}

}  // namespace
}  // namespace eng
