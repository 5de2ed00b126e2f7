#pragma once
// Text from outside (host messages, scenario lines, file contents) shown in a log line or an
// error: control bytes are written escaped, so a NUL does not end the line early and a raw
// escape sequence never reaches the terminal, and long text is cut so one bad input cannot
// flood the log.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr size_t kExcerptBytes = 300;

// Bytes below 0x20 and 0x7f become "\n", "\t", "\r" or "\xNN". Once the shown text holds
// `limit` bytes it is cut at the next character boundary and ends with "... (N bytes)",
// N being the length of the whole text.
std::string Excerpt(std::string_view text, size_t limit = kExcerptBytes);

}  // namespace eng
