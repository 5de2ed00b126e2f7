#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Line(std::string_view text) {
    auto& s = State();
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.lines.size() >= kMaxKept) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxKept / 4);
    s.lines.emplace_back(text);
}

const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view text) {
    for (const auto& l : State().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace eng
