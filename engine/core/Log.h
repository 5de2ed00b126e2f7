#pragma once
// Debug log: plain lines without a level, kept in memory so tests and the scenario runner
// can read what the game said, written to the log file once one is open, and echoed to
// stderr when asked (the app's --verbose). Errors a player or a content author must see
// (a broken content file, a save file that cannot be read or written) go to stderr always.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Log {
public:
    // Writes one line. Game code calls this for every debug line it prints.
    static void Line(std::string_view text);
    // The same for content and save errors: on stderr whatever the echo says.
    static void Error(std::string_view text);

    // Lines written since the last Clear (the most recent kMaxKept of them).
    static const std::vector<std::string>& Lines();
    static bool Contains(std::string_view text);  // any kept line contains the text
    static void Clear();

    // Whether plain lines are echoed to stderr (errors always are).
    static void SetEcho(bool echo);
    // Starts the log file afresh at `path`, beginning with the lines kept so far; every
    // later line is appended and flushed. False (and a line on stderr) when it cannot be
    // written; the log then stays in memory and on the terminal only.
    static bool OpenFile(const std::string& path);
    static void CloseFile();

    static constexpr size_t kMaxKept = 4096;
};

}  // namespace eng
