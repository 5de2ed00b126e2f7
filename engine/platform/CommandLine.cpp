/*
 * Turns the argument list into a CommandLine, or into nullopt plus a message for the first
 * argument it cannot accept. The argc/argv overload only copies the arguments and hands them to
 * the vector overload, which walks them by index, splits off an inline value and lets two small
 * lambdas enforce whether an option takes one. Range checks sit in each option's branch, while the
 * rule that spans two options waits until the loop is done. A repeated option overwrites the
 * earlier value, so the last one wins.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>
#include <string>

namespace eng {

namespace {
// Succeeds only when the whole text is one number in T's range: "12x" stops before the end and
// fails, as do an empty text, a leading space or a plus sign. A minus sign is refused for unsigned
// T.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

std::string CommandLine::Usage() {
    return "usage: precinct [--headless] [--frames N] [--script FILE] [--autoplay] [--autoplay-loop SECONDS]\n"
           "                [--data-dir DIR] [--screenshot FILE] [--lang zh|en] [--seed N] [--level N] [--scene NAME]\n"
           "                [--window WxH] [--verbose] [--help]";
}

std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options with a value take it from the next argument or after '=' ("--data-dir=--odd" is
        // the only way to give a value that starts with "--").
        std::string name = a, inlineValue;
        bool hasInline = false;
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". Single-dash
        // arguments stay whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
            hasInline = true;
        }
        // Taking the next argument advances the loop's own index, so call this once per option or
        // a second argument is swallowed. A value with one dash gets through: "--frames -5" fails
        // at the range check instead.
        auto value = [&](std::string& out) -> bool {
            if (hasInline) { out = inlineValue; return true; }
            // The next argument is the value unless it is the next option: "--data-dir --autoplay"
            // has forgotten the folder, it does not name one called "--autoplay".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) { error = name + " needs a value"; return false; }
            out = args[++i];
            return true;
        };
        auto flag = [&](bool& out) -> bool {
            if (hasInline) { error = name + " takes no value"; return false; }
            out = true;
            return true;
        };
        std::string v;
        // --help does not end parsing; a bad option after it still fails the whole line.
        if (name == "--headless") { if (!flag(c.headless)) return std::nullopt; }
        else if (name == "--autoplay") { if (!flag(c.autoplay)) return std::nullopt; }
        else if (name == "--verbose") { if (!flag(c.verbose)) return std::nullopt; }
        else if (name == "--help" || name == "-h") { if (!flag(c.help)) return std::nullopt; }
        else if (name == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, c.frames) || c.frames < 0) { error = "--frames needs a whole number of frames, not '" + v + "'"; return std::nullopt; }
        } else if (name == "--seed") {
            if (!value(v)) return std::nullopt;
            // Parsed into a local so that c.seed stays unset unless given; 0 is a valid seed.
            uint64_t s = 0;
            if (!ParseNumber(v, s)) { error = "--seed needs a whole number, not '" + v + "'"; return std::nullopt; }
            c.seed = s;
        } else if (name == "--autoplay-loop") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, c.autoplayLoop) || c.autoplayLoop < 1) {
                error = "--autoplay-loop needs a whole number of seconds from 1, not '" + v + "'";
                return std::nullopt;
            }
            c.autoplay = true;
        } else if (name == "--level") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, c.level) || c.level < 1 || c.level > kMissions) {
                error = "--level needs a mission number from 1 to " + std::to_string(kMissions) + ", not '" + v + "'";
                return std::nullopt;
            }
        } else if (name == "--lang") {
            if (!value(v)) return std::nullopt;
            if (v != "zh" && v != "en") { error = "--lang takes zh or en, not '" + v + "'"; return std::nullopt; }
            c.lang = v;
        } else if (name == "--script") { if (!value(c.script)) return std::nullopt; }
        else if (name == "--data-dir") { if (!value(c.dataDir)) return std::nullopt; }
        else if (name == "--screenshot") { if (!value(c.screenshot)) return std::nullopt; }
        else if (name == "--scene") { if (!value(c.scene)) return std::nullopt; }
        else if (name == "--window") {
            if (!value(v)) return std::nullopt;
            // For "800x600x2" the second half is "600x2", which ParseNumber refuses.
            size_t x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 1 || h < 1 || w > 16384 || h > 16384) {
                error = "--window needs a size such as 800x800, not '" + v + "'";
                return std::nullopt;
            }
            c.windowWidth = w;
            c.windowHeight = h;
        }
        else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
        // After value() consumed a separate argument, args[i] is that value, no longer the option.
        // Empty is refused because these fields use it to mean "not given".
        if ((name == "--script" || name == "--data-dir" || name == "--screenshot" || name == "--scene") &&
            (hasInline ? inlineValue : args[i]).empty()) {
            error = name + " needs a non-empty value";
            return std::nullopt;
        }
    }
    // Checked after the loop so the order of the two options does not matter; level is 0 unless
    // given.
    if (c.level && !c.scene.empty()) {
        error = "--level starts the mission scene itself; leave out --scene";
        return std::nullopt;
    }
    return c;
}

}  // namespace eng
