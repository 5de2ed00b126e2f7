/*
 * Reads a scenario script into checked steps and plays them from a system that runs at the start
 * of each frame. Parse splits each line into words and has CheckStep test them, so a badly formed
 * step stops the script from starting. Runner::BeginFrame then performs steps one after another
 * until one has to wait, and quits with 0 at the end or 1 on the first failure. Checks, steps and
 * conditions report through strings, where an empty one means success. Added verbs and the hooks
 * for panels, taps, text and screenshots live in shared statics and must be in place before the
 * steps that use them.
 */
#include "engine/host/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/content/Globals.h"
#include "engine/content/Reflect.h"
#include "engine/core/Excerpt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/NativeHost.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"

namespace eng {

// ---- parsing -----------------------------------------------------------------------------

namespace {
// Splits a line into words; "double quotes" hold spaces, \" and \\ escape inside them.
bool SplitWords(const std::string& line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens a quoted word only at the start of a word; inside a bare word such as a"b
        // it is an ordinary character. An empty pair of quotes still yields an empty word, which
        // lets a step compare with empty text.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Only a backslash before a quote or another backslash is an escape. Any other
                // backslash is kept, so "C:\temp" comes through unchanged.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) { word += line[i++]; continue; }
                if (c == '"') { closed = true; break; }
                word += c;
            }
            if (!closed) { error = "a quoted argument is not closed"; return false; }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return true;
}

// The raw text after the first `n` words (for arguments "to the end of the line").
std::string RestAfterWords(const std::string& line, int n) {
    size_t i = 0;
    // Counts words by blanks alone and knows nothing of quotes, so the words skipped must not hold
    // quoted spaces. For "say to Bob hello there" and n = 3 the result is "hello there"; with no
    // more words it is empty.
    for (int w = 0; w < n; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    return line.substr(i);
}

bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The end pointer must reach the end of the text, so "5s" is refused. Empty text needs its own
    // test because there the end pointer equals the start, and isfinite turns away "inf" and
    // "nan", which strtod accepts.
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests matter: the error code catches text without digits and values too large for long
    // long, the pointer catches leftovers as in "12x". When the text has no number, out keeps its
    // old value.
    return ec == std::errc() && p == s.data() + s.size();
}

// Names that AddVerb refuses. A new built-in verb needs an entry here as well as a branch in
// CheckStep and in Run, or an added verb of the same name would take its place.
const std::vector<std::string_view> kVerbs = {"wait", "wait-frames", "wait-until", "tap", "set-pref",
                                              "clock", "key", "screenshot", "expect"};
// The same list for AddCondition; its entries are handled in CheckShape and Check.
const std::vector<std::string_view> kConditions = {"pref", "no-pref", "text", "visible", "hidden", "panel",
                                                   "scene", "timescale", "global", "command", "log"};

// The verbs and conditions the game adds.
struct Added {
    struct Verb {
        ScenarioRunner::Check check;
        ScenarioRunner::Perform perform;
    };
    struct Condition {
        ScenarioRunner::Check check;
        ScenarioRunner::Test test;
    };
    std::map<std::string, Verb, std::less<>> verbs;
    std::map<std::string, Condition, std::less<>> conditions;
};
// Built on first use and kept for the process, so additions made before the first Start serve
// every script started afterwards.
Added& A() {
    static Added a;
    return a;
}

bool IsOneOf(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The longest wait or clock step a scenario may take: a century keeps every deadline and
// date representable (the clock counts in nanoseconds).
constexpr double kMaxClockSeconds = 100.0 * 365.25 * 24 * 3600;

// "" when `text` is a number of seconds from `least` up to a century.
std::string CheckSeconds(const std::string& text, double least) {
    double sec;
    // ParseDouble has already refused infinities and nan, so both range tests see ordinary
    // numbers. With a least of 0, "-1" gets the same message as a word would.
    if (!ParseDouble(text, sec) || sec < least) return "'" + text + "' is not a number of seconds";
    return sec <= kMaxClockSeconds ? "" : "'" + text + "' seconds is more than a century";
}

bool ParseDateTime(const std::string& text, DateTime& dt) {
    char tail = 0;
    // The extra %c detects trailing text: a clean date fills exactly 6 fields, while
    // "2026-12-23T08:00:00Z" fills 7 and is refused. Valid() then judges the values, which sscanf
    // does not.
    return std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.minute,
                       &dt.second, &tail) == 6 && dt.Valid();
}

// Arity and shape of each verb, checked before the run starts.
std::string CheckStep(const std::vector<std::string>& a) {
    // A step has at least one word here, because Parse skips blank lines before splitting.
    const std::string& v = a[0];
    // Looking at added verbs first cannot hide a built-in one, since AddVerb refuses those names.
    if (auto it = A().verbs.find(v); it != A().verbs.end()) return it->second.check(a);
    auto need = [&](size_t n) { return a.size() >= n; };
    if (v == "wait") return a.size() != 2 ? "wait <seconds>" : CheckSeconds(a[1], 0);
    if (v == "wait-frames") {
        long long n;
        if (a.size() != 2) return "wait-frames <n>";
        return ParseInt(a[1], n) && n >= 0 ? "" : "'" + a[1] + "' is not a number of frames";
    }
    // Only the presence of a condition is tested here; its words and the time limit are read when
    // the step runs.
    if (v == "wait-until") return need(2) ? "" : "wait-until <condition> [within <seconds>]";
    if (v == "tap") return a.size() == 2 ? "" : "tap <Type>.<field>[.<index>]";
    if (v == "set-pref") {
        if (a.size() != 4 || (a[2] != "int" && a[2] != "float" && a[2] != "string")) return "set-pref <key> int|float|string <value>";
        long long n;
        double d;
        if (a[2] == "int" && !ParseInt(a[3], n)) return "'" + a[3] + "' is not a whole number";
        // Run casts the value to int, so it must fit: 3000000000 parses as a long long but is
        // above 2147483647 and is refused here.
        if (a[2] == "int" && (n < INT_MIN || n > INT_MAX))
            return "'" + a[3] + "' does not fit an int pref (" + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) + ")";
        if (a[2] == "float" && !ParseDouble(a[3], d)) return "'" + a[3] + "' is not a number";
        // 1e39 is a finite double yet lies beyond the float range, where the cast in Run would
        // have no defined result.
        if (a[2] == "float" && std::fabs(d) > FLT_MAX) return "'" + a[3] + "' does not fit a float pref";
        return "";
    }
    if (v == "clock") {
        if (a.size() != 3 || (a[1] != "set" && a[1] != "advance")) return "clock set <YYYY-MM-DDTHH:MM:SS> | clock advance <seconds>";
        // The lower limit is minus a century, so the clock can also be moved back, as in "clock
        // advance -3600".
        if (a[1] == "advance") return CheckSeconds(a[2], -kMaxClockSeconds);
        DateTime dt;
        return ParseDateTime(a[2], dt) ? "" : "'" + a[2] + "' is not a date and time like 2026-12-23T08:00:00";
    }
    if (v == "key") return a.size() == 2 ? "" : "key <device key name>";
    if (v == "screenshot") return a.size() == 2 ? "" : "screenshot <file>";
    if (v == "expect") return need(2) ? "" : "expect needs a condition";
    return "unknown verb '" + v + "'";
}
}  // namespace

std::string ScenarioRunner::Step::RestAfter(int words) const { return RestAfterWords(text, words); }

bool ScenarioRunner::AddVerb(const std::string& verb, Check check, Perform perform) {
    // Verbs and conditions are separate name spaces: "log" is taken as a condition but free as a
    // verb.
    if (verb.empty() || IsOneOf(kVerbs, verb) || A().verbs.count(verb)) return false;
    A().verbs.emplace(verb, Added::Verb{std::move(check), std::move(perform)});
    return true;
}

bool ScenarioRunner::AddCondition(const std::string& name, Check check, Test test) {
    if (name.empty() || IsOneOf(kConditions, name) || A().conditions.count(name)) return false;
    A().conditions.emplace(name, Added::Condition{std::move(check), std::move(test)});
    return true;
}

// Parse and Runner::Fail both build their messages here, so a script that cannot be read and a
// step that fails are reported in the same form.
std::string ScenarioRunner::StepMessage(const std::string& file, const Step& step, const std::string& what) {
    return file + ":" + std::to_string(step.line) + ": " + Excerpt(step.text) + ": " + Excerpt(what);
}

bool ScenarioRunner::Parse(const std::string& text, const std::string& file, std::vector<Step>& steps, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the line in the file.
        ++number;
        // Start opens the file in binary mode, so Windows line ends arrive with their carriage
        // return. Left in place it would become part of the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Step s;
        s.line = number;
        s.text = line.substr(first);
        std::string why;
        // The order matters: CheckStep runs only on words that were split in full, and a splitting
        // error keeps its own text in why. Steps read before the bad line stay in the output list.
        if (!SplitWords(s.text, s.args, why) || !(why = CheckStep(s.args)).empty()) {
            error = StepMessage(file, s, why);
            return false;
        }
        steps.push_back(std::move(s));
    }
    return true;
}

// ---- the run -----------------------------------------------------------------------------

namespace {

// Each hook may be empty. Without findPanel components are still searched by type, without tap a
// tap step fails, without readText no object shows text, and without screenshot the step only logs
// an error.
struct Hooks {
    std::function<Component*(const std::string&)> findPanel;
    std::function<bool(const std::string&)> screenshot;
    std::function<std::string(GameObject*)> tap;
    std::function<std::optional<std::string>(GameObject*)> readText;
};
Hooks& H() {
    static Hooks h;
    return h;
}

Component* FindComponent(const std::string& type) {
    if (H().findPanel)
        if (Component* c = H().findPanel(type)) return c;
    Component* found = nullptr;
    detail::ForEachObject([&](GameObject* go) {
        // Objects being destroyed or inactive are passed over, so a step acts only on something
        // live in the scene. Only a registered panel, found above, can be returned without this
        // test.
        if (go->IsDestroying() || !go->activeInHierarchy()) return true;
        for (const auto& c : go->components())
            if (c->enabled() && TypeNameOf(*c) == type) { found = c.get(); return false; }
        return true;
    });
    return found;
}

// "<Type>.<field>[.<index>]" to the object the field refers to.
GameObject* ResolveTarget(const std::string& target, std::string& why) {
    auto dot = target.find('.');
    if (dot == std::string::npos) { why = "expected <Type>.<field>"; return nullptr; }
    // "Shop.buttons.2" splits at the first dot into type "Shop" and rest "buttons.2", then at the
    // next dot into field "buttons" and index 2.
    std::string type = target.substr(0, dot), rest = target.substr(dot + 1);
    // -1 means that the step gave no index; the first reference is then used.
    long long index = -1;
    if (auto d2 = rest.find('.'); d2 != std::string::npos) {
        if (!ParseInt(rest.substr(d2 + 1), index) || index < 0) { why = "bad index in '" + target + "'"; return nullptr; }
        rest = rest.substr(0, d2);
    }
    Component* c = FindComponent(type);
    if (!c) { why = "no " + type + " is open or active"; return nullptr; }
    const TypeInfo* info = Types::Of(*c);
    const FieldInfo* f = info ? info->FindField(rest) : nullptr;
    if (!f) { why = type + " has no field '" + rest + "'"; return nullptr; }
    auto refs = f->references(c);
    if (refs.empty()) { why = type + "." + rest + " refers to nothing"; return nullptr; }
    // Makes the choice explicit for a list, so that an empty first item is reported as
    // "Shop.buttons.0 is empty". A single reference is reported without an index.
    if (index < 0 && refs.size() > 1) index = 0;
    // The size is cast to signed because a comparison with the unsigned size would turn an index
    // of -1 into a huge number and report it as out of range.
    if (index >= static_cast<long long>(refs.size())) {
        why = type + "." + rest + " has " + std::to_string(refs.size()) + " items";
        return nullptr;
    }
    Object* o = refs[index < 0 ? 0 : index];
    // A field may refer to an object or to a component on it; both lead to the object. A null
    // reference fails both casts and is reported as empty.
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* comp = dynamic_cast<Component*>(o)) return comp->gameObject();
    why = type + "." + rest + (index >= 0 ? "." + std::to_string(index) : "") + " is empty";
    return nullptr;
}

bool SameNumber(const std::string& a, const std::string& b) {
    double x, y;
    // The tolerance is 0.0001 up to a size of 1 and grows with the expected value b beyond that:
    // 2000.1 equals 2000 because 0.2 is allowed, while 0.5 and 0.501 differ. Text that is not a
    // number never matches.
    return ParseDouble(a, x) && ParseDouble(b, y) && std::fabs(x - y) <= 1e-4 * std::max(1.0, std::fabs(y));
}

// A JSON string loses its quotes so that it compares with a plain word of the script; other values
// keep their JSON form, such as true or [1,2].
std::string JsonAsText(const Json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }

class Runner : public System {
public:
    std::string file;
    std::vector<ScenarioRunner::Step> steps;
    size_t next = 0;
    size_t commandCursor = 0;  // expect command searches after the last match
    bool finished = false;

    // Active wait.
    enum class Wait { None, Seconds, Frames, Until } wait = Wait::None;
    // A point on the realtimeSinceStartup clock, like deadline below, and not a count of seconds
    // left.
    double waitUntilTime = 0;
    long long framesLeft = 0;
    // The condition of a wait-until step, without the verb and without the "within" part.
    std::vector<std::string> condition;
    double deadline = 0;


    void BeginFrame() override {
        if (finished) return;
        // Steps run until one waits; a waiting step is checked again next frame.
        for (int guard = 0; guard < 10000; ++guard) {
            if (wait != Wait::None && !WaitDone()) return;
            if (finished) return;
            if (next >= steps.size()) {
                finished = true;
                Log::Line(file + ": scenario finished");
                Runtime::Get().RequestQuit(0);
                return;
            }
            // next moves on before the step runs, so while a step waits it is steps[next - 1];
            // WaitDone relies on this to name the step that timed out.
            const auto& s = steps[next++];
            std::string failure = Run(s);
            if (!failure.empty()) {
                Fail(s, failure);
                return;
            }
        }
    }

    void Fail(const ScenarioRunner::Step& s, const std::string& what) {
        Log::Error(ScenarioRunner::StepMessage(file, s, what));  // on stderr even without --verbose
        // Stops further steps at once, since BeginFrame may still be called after the request to
        // quit.
        finished = true;
        Runtime::Get().RequestQuit(1);
    }

    bool WaitDone() {
        switch (wait) {
            case Wait::None: return true;
            case Wait::Seconds:
                // The small allowance keeps a rounding error in the sum from costing an extra
                // frame. "wait 0" passes in the frame it starts.
                if (Time::realtimeSinceStartup() + 1e-9 < waitUntilTime) return false;
                break;
            case Wait::Frames:
                // Checked once in the frame the wait starts, then once a frame: n frames pass.
                if (framesLeft-- > 0) return false;
                break;
            case Wait::Until: {
                // The condition is tested before the deadline, so one that becomes true in the
                // very frame the time runs out still passes.
                std::string failure = Check(condition);
                if (!failure.empty()) {
                    if (Time::realtimeSinceStartup() < deadline) return false;
                    wait = Wait::None;
                    Fail(steps[next - 1], "not true within the time: " + failure);
                    return false;
                }
                break;
            }
        }
        wait = Wait::None;
        return true;
    }

    // Runs one step; returns what went wrong, or "" when it passed.
    std::string Run(const ScenarioRunner::Step& s) {
        const auto& a = s.args;
        const std::string& v = a[0];
        if (auto it = A().verbs.find(v); it != A().verbs.end()) return it->second.perform(s);
        // Numbers and dates were checked when the script was read.
        if (v == "wait") {
            double sec = 0;
            ParseDouble(a[1], sec);
            wait = Wait::Seconds;
            waitUntilTime = Time::realtimeSinceStartup() + sec;
            return "";
        }
        if (v == "wait-frames") {
            long long n = 0;
            ParseInt(a[1], n);
            // Zero frames means no wait at all, and the next step follows in the same frame.
            wait = n > 0 ? Wait::Frames : Wait::None;
            framesLeft = n;
            return "";
        }
        if (v == "wait-until") {
            condition.assign(a.begin() + 1, a.end());
            double within = 10;
            // In "wait-until panel Shop open within 5" the last two of five words are the limit
            // and the first three remain as the condition. Without "within" the limit is 10
            // seconds.
            if (condition.size() >= 3 && condition[condition.size() - 2] == "within") {
                if (!ParseDouble(condition.back(), within)) return "'" + condition.back() + "' is not a number of seconds";
                condition.resize(condition.size() - 2);
            }
            if (std::string shape = CheckShape(condition); !shape.empty()) return shape;
            deadline = Time::realtimeSinceStartup() + within;
            // A condition that already holds lets the script go on without losing a frame.
            if (Check(condition).empty()) return "";
            wait = Wait::Until;
            return "";
        }
        if (v == "tap") {
            std::string why;
            GameObject* go = ResolveTarget(a[1], why);
            if (!go) return why;
            if (!H().tap) return "nothing can tap widgets in this run";
            return H().tap(go);
        }
        if (v == "set-pref") {
            if (a[2] == "int") {
                long long n = 0;
                ParseInt(a[3], n);
                Prefs::SetInt(a[1], static_cast<int>(n));
            } else if (a[2] == "float") {
                double d = 0;
                ParseDouble(a[3], d);
                Prefs::SetFloat(a[1], static_cast<float>(d));
            } else {
                Prefs::SetString(a[1], a[3]);
            }
            // Saved after each step, so the stored preferences match what the script has set so
            // far.
            Prefs::Save();
            return "";
        }
        if (v == "clock") {
            if (a[1] == "advance") {
                double sec = 0;
                ParseDouble(a[2], sec);
                LocalClock::Advance(sec);
                return "";
            }
            DateTime dt;
            ParseDateTime(a[2], dt);
            LocalClock::Set(dt.ToTimePoint());
            return "";
        }
        if (v == "key") {
            Input::SimulateKeyPress(a[1]);
            return "";
        }
        if (v == "screenshot") {
            // A missing picture is logged but does not fail the step, so the same script can also
            // run where nothing is drawn.
            if (!H().screenshot || !H().screenshot(a[1])) Log::Error(file + ": screenshot " + Excerpt(a[1]) + ": no rendered frame in this run");
            return "";
        }
        // expect
        std::vector<std::string> cond(a.begin() + 1, a.end());
        if (std::string shape = CheckShape(cond); !shape.empty()) return shape;
        // Only expect moves the command cursor. A wait-until on a command leaves it in place, so
        // an expect after it can still find the same command.
        return Check(cond, /*advanceCommands=*/true);
    }

    // Has to pass before Check is called, because Check reads c[1] and c[2] without testing how
    // many words there are.
    std::string CheckShape(const std::vector<std::string>& c) {
        if (c.empty()) return "expected a condition";
        const std::string& k = c[0];
        if (auto it = A().conditions.find(k); it != A().conditions.end()) return it->second.check(c);
        auto n = c.size();
        // n counts the condition's name too, so "pref" with a key and a value has n == 3.
        if ((k == "pref" && n == 3) || (k == "no-pref" && n == 2) || (k == "text" && n == 3) ||
            ((k == "visible" || k == "hidden") && n == 2) ||
            (k == "panel" && n == 3 && (c[2] == "open" || c[2] == "closed")) || (k == "scene" && n == 2) ||
            (k == "timescale" && n == 2) || (k == "global" && n == 3) || (k == "command" && (n == 2 || n == 3)) ||
            (k == "log" && n == 2))
            return "";
        return "cannot read the condition '" + k + "' with " + std::to_string(n - 1) + " arguments";
    }

    // "" when the condition holds, else what was found.
    std::string Check(const std::vector<std::string>& c, bool advanceCommands = false) {
        const std::string& k = c[0];
        if (auto it = A().conditions.find(k); it != A().conditions.end()) return it->second.test(c);
        if (k == "pref" || k == "no-pref") {
            auto d = Prefs::Store().Describe(c[1]);
            if (k == "no-pref") return d ? "found " + d->first + " " + d->second : "";
            if (!d) return "no such key";
            // String preferences must match exactly; numbers go through SameNumber, so a float
            // stored as 0.1 matches despite its rounding.
            bool same = d->first == "string" ? d->second == c[2] : SameNumber(d->second, c[2]);
            return same ? "" : "found " + d->first + " " + d->second;
        }
        if (k == "text") {
            std::string why;
            GameObject* go = ResolveTarget(c[1], why);
            if (!go) return why;
            auto shown = H().readText ? H().readText(go) : std::nullopt;
            if (!shown) return "'" + go->name + "' shows no text";
            return *shown == c[2] ? "" : "found \"" + *shown + "\"";
        }
        if (k == "visible" || k == "hidden") {
            std::string why;
            GameObject* go = ResolveTarget(c[1], why);
            bool visible = go && go->activeInHierarchy();
            if (!go && k == "visible") return why;
            if (k == "visible") return visible ? "" : "'" + go->name + "' is hidden";
            // A target that cannot be resolved counts as hidden, for instance when no active
            // object has the component.
            return visible ? "'" + go->name + "' is visible" : "";
        }
        if (k == "panel") {
            // Asks the panel finder alone and not the component search, so an unregistered panel
            // counts as closed even if its component is active.
            Component* p = H().findPanel ? H().findPanel(c[1]) : nullptr;
            bool open = p && p->gameObject()->activeInHierarchy();
            if (c[2] == "open") return open ? "" : p ? "registered but not active" : "not registered";
            return open ? "open" : "";
        }
        if (k == "scene") {
            std::string name = SceneManager::GetActiveScene().name;
            return name == c[1] ? "" : "the scene is " + name;
        }
        if (k == "timescale") return SameNumber(std::to_string(Time::timeScale()), c[1]) ? "" : "time scale " + std::to_string(Time::timeScale());
        if (k == "global") {
            auto g = Globals::Get(c[1]);
            if (!g) return "no shared value " + c[1];
            std::string text = JsonAsText(*g);
            bool same = g->is_number() ? SameNumber(text, c[2]) : text == c[2];
            return same ? "" : "found " + text;
        }
        if (k == "command") {
            const auto& log = NativeHost::Current().commands();
            // With a, b, a sent, the first "expect command a" matches index 0 and sets the cursor
            // to 1; the second matches index 2 and sets it to 3. An "expect command b" would then
            // fail, since b lies before the cursor. Expected commands must therefore follow the
            // order of sending, though others may come between them.
            for (size_t i = commandCursor; i < log.size(); ++i) {
                if (log[i].method != c[1] || (c.size() == 3 && log[i].parameter != c[2])) continue;
                if (advanceCommands) commandCursor = i + 1;
                return "";
            }
            std::string seen;
            // Lists at most 12 commands from the cursor on, which keeps the message short after a
            // long run.
            for (size_t i = commandCursor; i < log.size() && i < commandCursor + 12; ++i)
                seen += (seen.empty() ? "" : ", ") + log[i].method + "(" + log[i].parameter + ")";
            return "not sent; since the last match: " + (seen.empty() ? std::string("nothing") : seen);
        }
        if (k == "log") return Log::Contains(c[1]) ? "" : "no such line";
        return "unknown condition";
    }
};

// Returns the pointer by reference so that Start can replace it; it is null until a script has
// started.
Runner*& Current() {
    static Runner* r = nullptr;
    return r;
}
}  // namespace

bool ScenarioRunner::Start(const std::string& file, std::string& error) {
    // A folder opens like a file on Linux and reads as nothing: it would run an empty
    // scenario that "passes".
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file + (std::filesystem::is_directory(file, ec) ? ": is a folder, not a scenario file" : ": cannot be opened");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = file + ": cannot be read";
        return false;
    }
    auto runner = std::make_unique<Runner>();
    runner->file = file;
    // Parsed before the old runner is touched, so a script with an error leaves the previous run
    // in place.
    if (!Parse(text, file, runner->steps, error)) return false;
    // Lives for the process: the run ends when the script does. A new script replaces
    // the one before it (tests start several).
    if (Current()) {
        // The runtime was given this pointer by Install, so it has to let go of it before the
        // runner is deleted.
        Runtime::Get().RemoveSystem(Current());
        delete Current();
    }
    Current() = runner.release();
    Runtime::Get().Install(SystemSlot::Scenario, Current());
    return true;
}

// False before the first script and again once the script has finished or failed.
bool ScenarioRunner::running() { return Current() && !Current()->finished; }

Component* ScenarioRunner::FindComponent(const std::string& type) { return eng::FindComponent(type); }
// Each setter replaces the earlier hook, and an empty function removes it.
void ScenarioRunner::SetPanelFinder(std::function<Component*(const std::string&)> find) { H().findPanel = std::move(find); }
void ScenarioRunner::SetScreenshotTaker(std::function<bool(const std::string&)> take) { H().screenshot = std::move(take); }
void ScenarioRunner::SetTapper(std::function<std::string(GameObject*)> tap) { H().tap = std::move(tap); }
void ScenarioRunner::SetTextReader(std::function<std::optional<std::string>(GameObject*)> read) {
    H().readText = std::move(read);
}

}  // namespace eng
