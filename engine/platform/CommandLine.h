#pragma once
// The game's command line. Unknown options and bad values are refused with a message;
// the app prints it with the usage text and exits with code 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct CommandLine {
    static constexpr int kMissions = 10;  // --level takes 1 .. kMissions

    bool headless = false;
    int frames = -1;                 // stop after this many frames; -1 runs until quit
    std::string script;              // scenario file driving the run
    bool autoplay = false;           // the bot plays
    int autoplayLoop = 0;            // --autoplay-loop SECONDS: the bot plays mission after mission that long; 0 = one
    std::string dataDir;             // save data folder; empty = the default
    std::string screenshot;          // PNG of the last rendered frame
    std::string lang;                // "zh" or "en"; empty = the system language
    std::optional<uint64_t> seed;    // fixed randomness
    std::string scene;               // start at this scene (development)
    int level = 0;                   // --level N: straight into mission N (1-based); 0 = the usual start
    int windowWidth = 0;             // --window WxH: the window's size (development); 0 = 1280x720
    int windowHeight = 0;
    bool verbose = false;            // the diagnostic log on the terminal too
    bool help = false;

    // Parses argv[1..]; nullopt with `error` set when the line is not usable.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
    static std::string Usage();
};

}  // namespace eng
