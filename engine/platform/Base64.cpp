/*
 * Converts between bytes and base64 text by packing three bytes into 24 bits and cutting them into
 * four 6-bit values. Decoding classifies each character through a table built at compile time from
 * the same alphabet the encoder indexes, so the two directions cannot drift apart.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace eng {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Markers are negative so that they cannot clash with the values 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> BuildTable() {
    std::array<int8_t, 256> t{};
    // Everything starts as invalid, and the later loops overwrite only the accepted characters.
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<unsigned char>(c)] = kSpace;
    t['='] = kPad;
    return t;
}
constexpr std::array<int8_t, 256> kTable = BuildTable();

}  // namespace

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    std::vector<uint8_t> out;
    // An upper bound: ten characters reserve 9 bytes and decode to at most 7.
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;   // up to four 6-bit values
    int inGroup = 0;      // values in `group`
    size_t pads = 0;
    for (unsigned char c : text) {
        int8_t v = kTable[c];
        if (v == kSpace) continue;
        if (v == kInvalid) return std::nullopt;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (pads > 0) return std::nullopt;  // data after padding
        group = (group << 6) | static_cast<uint32_t>(v);
        if (++inGroup == 4) {
            // "TWFu" gives 19, 22, 5 and 46, which pack to 0x4D616E and come out as 77, 97, 110.
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            inGroup = 0;
        }
    }
    // A last group of one character cannot hold a byte; padding must fill the group
    // exactly.
    if (inGroup == 1) return std::nullopt;
    // "TQ==" passes with two values and two pads. "TQ=" is refused, and so is "====", which pads
    // no data.
    if (pads > 0 && (inGroup == 0 || inGroup + pads != 4)) return std::nullopt;
    if (inGroup == 2) {
        // Two characters carry 12 bits, of which the low four are filler: "TQ" packs to 1232, and
        // shifted by 4 gives 77.
        out.push_back(static_cast<uint8_t>(group >> 4));
    } else if (inGroup == 3) {
        out.push_back(static_cast<uint8_t>(group >> 10));
        out.push_back(static_cast<uint8_t>(group >> 2));
    }
    // Empty or all-whitespace text arrives here with an empty vector, which is a success and not
    // nullopt.
    return out;
}

std::string EncodeBase64(const uint8_t* data, size_t size) {
    std::string out;
    if (!data || size == 0) return out;
    // Rounds up to whole groups: 4 bytes need 8 characters.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t g = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += kAlphabet[(g >> 6) & 63];
        out += kAlphabet[g & 63];
    }
    // The loop leaves at most two bytes. They are placed at the top of the group, so the missing
    // low bits are zero: a lone 77 becomes "TQ==".
    if (size - i == 1) {
        uint32_t g = uint32_t(data[i]) << 16;
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += "==";
    } else if (size - i == 2) {
        uint32_t g = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8);
        out += kAlphabet[(g >> 18) & 63];
        out += kAlphabet[(g >> 12) & 63];
        out += kAlphabet[(g >> 6) & 63];
        out += '=';
    }
    return out;
}

}  // namespace eng
