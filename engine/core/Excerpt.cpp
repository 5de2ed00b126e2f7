/*
 * Turns raw bytes into one printable line in a single forward pass, stopping early once enough has
 * been written.
 */
#include "engine/core/Excerpt.h"

#include <algorithm>

namespace eng {

std::string Excerpt(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit) + 24);
    size_t i = 0;
    for (; i < text.size(); ++i) {
        // Unsigned, because a signed byte of a UTF-8 character would be negative and pass the c <
        // 0x20 test.
        auto c = static_cast<unsigned char>(text[i]);
        // Cut only where a character starts, once the shown text is full.
        if (out.size() >= limit && (c & 0xC0) != 0x80) break;
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            // Byte 0x1b gives \x1b: high half 1, low half 11, which is 'b'.
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace eng
