#pragma once
// Whole numbers appended to a HUD label's text in place: the read-outs rewrite their text
// whenever a count changes, and this keeps that free of temporary strings.
#include <charconv>
#include <string>

inline void AppendNumber(std::string& out, long long value) {
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, end);
}
