#pragma once
// Drives a run from a scenario: a plain-text file, one step a line, '#' comments, and
// arguments with spaces in double quotes. Steps run between frames; waits hold the
// script while frames go on. A failing step prints "FILE:LINE: <step>: <what was found>"
// and ends the run with exit code 1; a finished script ends it with 0.
//
// Verbs:
//   wait <seconds> | wait-frames <n> | wait-until <condition> [within <seconds>]
//   tap <Type>.<field>[.<index>]          click the button held in that field
//   set-pref <key> int|float|string <value>
//   clock set <YYYY-MM-DDTHH:MM:SS> | clock advance <seconds>
//   key <device key name> | screenshot <file>
//   expect pref <key> <value> | expect no-pref <key> | expect text <Type>.<field> "<text>"
//   expect visible|hidden <Type>.<field> | expect panel <Type> open|closed
//   expect scene <name> | expect timescale <value> | expect global <Class>.<field> <value>
//   expect command <name> [<parameter>]   (sent to the installed host) | expect log "<text>"
// Each game folder adds verbs and conditions of its own with AddVerb / AddCondition
// (the game's "host ..." verbs, for one).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class Component;
class GameObject;

class ScenarioRunner {
public:
    struct Step {
        int line = 0;
        std::string text;               // the line as written, for messages
        std::vector<std::string> args;  // verb first
        // The raw text after the first `words` words, for an argument that runs to the end of the line.
        std::string RestAfter(int words) const;
    };

    // A verb or condition of the game's own. `check` reads the words of a step when the
    // script is read (args[0] is the verb or the condition's name) and returns "" when
    // they fit, else the usage that the error shows; the run does not start then.
    using Check = std::function<std::string(const std::vector<std::string>& args)>;
    // Performs a step between frames: "" when it worked, else what went wrong (the run
    // fails at the step's line, as for the built-in verbs).
    using Perform = std::function<std::string(const Step& step)>;
    // Tests a condition (args[0] is its name): "" when it holds, else what was found.
    // `expect` fails at once; `wait-until` tries again each frame until its time is up.
    using Test = std::function<std::string(const std::vector<std::string>& args)>;
    // Words are split and quoted as for the built-in verbs. Add them before Start (the
    // script is checked when it is read). False, and nothing added, when the name is
    // taken by a built-in or an added one.
    static bool AddVerb(const std::string& verb, Check check, Perform perform);
    static bool AddCondition(const std::string& name, Check check, Test test);

    // "FILE:LINE: <step>: <what>", with the step and the finding shown as bounded, escaped text.
    static std::string StepMessage(const std::string& file, const Step& step, const std::string& what);

    // Splits a script; false with `error` ("FILE:LINE: ...") on a line that cannot be read.
    static bool Parse(const std::string& text, const std::string& file, std::vector<Step>& steps, std::string& error);

    // Loads the file and registers the runner with the frame loop (the host the run
    // talks to is installed by the game).
    static bool Start(const std::string& file, std::string& error);
    static bool running();

    // What the game shares with the runner. A panel registry answers "<Type>" first
    // (a registered panel of that type), then the first active component of that type.
    static void SetPanelFinder(std::function<Component*(const std::string& type)> find);
    // The component a step names by type: a registered panel of that type, else the first
    // enabled component of that type on an active object; null when there is none.
    static Component* FindComponent(const std::string& type);
    // Takes a screenshot of the last frame; false when nothing was rendered.
    static void SetScreenshotTaker(std::function<bool(const std::string& file)> take);
    // Taps a widget object through the pointer events; an empty text means it worked,
    // otherwise the reason it could not be tapped.
    static void SetTapper(std::function<std::string(GameObject*)> tap);
    // Reads the text shown by an object (its text widget).
    static void SetTextReader(std::function<std::optional<std::string>(GameObject*)> read);
};

}  // namespace eng
