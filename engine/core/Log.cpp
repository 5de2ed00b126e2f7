/*
 * Collects log lines in one shared state and copies them to stderr and an optional file. Line and
 * Error both go through Keep and differ only in whether stderr is forced.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {
namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    std::FILE* file = nullptr;
};
LogState& State() {
    // Built on first use, so logging also works from another file's static initialiser.
    static LogState s;
    return s;
}

void WriteLine(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
    std::fputc('\n', to);
}

void Keep(std::string_view text, bool toStderr) {
    auto& s = State();
    if (toStderr) WriteLine(stderr, text);
    if (s.file) {
        WriteLine(s.file, text);
        std::fflush(s.file);  // the file is what is left to read after a crash
    }
    // At 4096 lines the oldest 1024 go at once, so the costly shift at the front happens once per
    // 1024 new lines and not on each.
    if (s.lines.size() >= Log::kMaxKept) s.lines.erase(s.lines.begin(), s.lines.begin() + Log::kMaxKept / 4);
    s.lines.emplace_back(text);
}
}  // namespace

void Log::Line(std::string_view text) { Keep(text, State().echo); }
void Log::Error(std::string_view text) { Keep(text, true); }

const std::vector<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view text) {
    for (const auto& l : State().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

bool Log::OpenFile(const std::string& path) {
    // The old file is closed first, so after a failed open s.file is null and Keep skips the file.
    CloseFile();
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "precinct: cannot write the log file %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    for (const auto& line : State().lines) WriteLine(f, line);
    std::fflush(f);
    State().file = f;
    return true;
}

void Log::CloseFile() {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

}  // namespace eng
