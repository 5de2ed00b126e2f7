#pragma once
// Debug log: plain lines without a level, written to stderr and kept in memory so
// tests and the scenario runner can read what the game said.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // Writes one line. Game code calls this for every debug line it prints.
    static void Line(std::string_view text);

    // Lines written since the last Clear (the most recent kMaxKept of them).
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view text);  // any kept line contains the text
    static void Clear();

    // Headless tests keep stderr quiet; lines are still kept.
    static void SetEcho(bool echo);

    static constexpr size_t kMaxKept = 4096;
};

}  // namespace eng
