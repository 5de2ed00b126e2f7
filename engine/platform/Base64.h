#pragma once
// Standard-alphabet base64 (RFC 4648, "+/" and "=" padding). Hosts send pictures and
// blobs this way, often wrapped at 76 columns.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Whitespace anywhere is skipped. Padding may be left off, but when present it must
// be the right amount and only at the end. Wrong characters, misplaced padding or a
// length no encoding can have give nothing.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

// Padded, one line.
std::string EncodeBase64(const uint8_t* data, size_t size);
inline std::string EncodeBase64(const std::vector<uint8_t>& data) { return EncodeBase64(data.data(), data.size()); }

}  // namespace eng
