/*
 * Adds verbs to the scenario runner that play input and change the running game, and conditions
 * that compare its state with expected numbers. Each entry pairs a check of the argument list with
 * the function that does the work; both answer with an empty string for success or with the text
 * of what is wrong. The work functions parse numbers without testing them again, so they depend on
 * the check having passed. Input that lasts longer than a frame goes into the lists of one shared
 * TimedInput, which moves and releases it at the start of later frames.
 */
#include "engine/dev/DevScenarioVerbs.h"

#include <any>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/Globals.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLookArea.h"

namespace eng {

// CompareNumbers treats an operator it does not know as ~, so the conditions call this in their
// argument check first.
bool IsComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=" || op == "~";
}

// Equality allows one millionth of the wanted value, and never less than 1e-6: 2000 is met within
// 0.002, and 0 within 0.000001. That lets a float field holding 0.1 equal the double 0.1. The
// ordering operators have no such slack. The last line allows one percent, so ~ 50 accepts 49.5 to
// 50.5.
bool CompareNumbers(double got, const std::string& op, double want) {
    if (op == "==") return std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want));
    if (op == "!=") return !CompareNumbers(got, "==", want);
    if (op == "<") return got < want;
    if (op == "<=") return got <= want;
    if (op == ">") return got > want;
    if (op == ">=") return got >= want;
    return std::fabs(got - want) <= 0.01 * std::fabs(want) + 1e-9;  // ~
}

namespace {

using Args = std::vector<std::string>;

// The whole text has to be a number: "3x" stops strtod early and fails. Empty text needs its own
// test, because there the end pointer equals the end of the string. The finite test refuses "inf",
// "nan" and overflowing input such as "1e999", which strtod itself accepts.
bool Number(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Checks the arguments from `from` up to but not including `to` and names the first bad one. It
// indexes without a bounds test, so callers compare the argument count first.
std::string Numbers(const Args& a, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        double d;
        if (!Number(a[i], d)) return "'" + a[i] + "' is not a number";
    }
    return "";
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// 5.0 appears as "5", while a float 0.1 widened to double shows its extra digits.
std::string Shown(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::to_string(v);
}

// "name", "Parent/Child" or "tag:Tag" to an active object.
GameObject* FindObject(const std::string& which, std::string& why) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; substr(4) then drops "tag:". `why` is written only when nothing is found.
    GameObject* go = which.rfind("tag:", 0) == 0 ? GameObject::FindWithTag(which.substr(4)) : GameObject::Find(which);
    if (!go) why = "no active object '" + which + "'";
    return go;
}

// A field of the first active <Type>: the component and the field, or why not.
struct FieldRef {
    Component* component = nullptr;
    const FieldInfo* field = nullptr;
};
// Splits at the first dot, so later dots stay in the field name. The verbs and conditions that
// lead here insist on a dot beforehand. On failure both pointers are null and `why` holds the
// reason; a component without type info is reported as lacking the field.
FieldRef FindField(const std::string& target, std::string& why) {
    auto dot = target.find('.');
    std::string type = target.substr(0, dot), name = target.substr(dot + 1);
    Component* c = ScenarioRunner::FindComponent(type);
    if (!c) { why = "no " + type + " is open or active"; return {}; }
    const TypeInfo* info = Types::Of(*c);
    const FieldInfo* f = info ? info->FindField(name) : nullptr;
    if (!f) { why = type + " has no field '" + name + "'"; return {}; }
    return {c, f};
}

// Fields read by a scenario name the objects they refer to by name.
class ByName : public WriteContext {
public:
    std::string PathOf(const GameObject* object) override { return object ? object->name : ""; }
};

// Globals are asked first, so a global hides a component field of the same name; the set verb
// looks in the same order. Booleans read as 1 or 0, which lets a condition test a flag with == 1.
// Other kinds of value give nullopt and a reason.
std::optional<double> ReadNumber(const std::string& target, std::string& why) {
    std::optional<Json> j = Globals::Get(target);
    if (!j) {
        FieldRef ref = FindField(target, why);
        if (!ref.field) return std::nullopt;
        ByName ctx;
        j = ref.field->write(ref.component, ctx);
    }
    if (j->is_boolean()) return j->get<bool>() ? 1.0 : 0.0;
    if (!j->is_number()) { why = target + " is " + j->dump() + ", not a number"; return std::nullopt; }
    return j->get<double>();
}

// ---- timed input: holds and finger drags, released by the frame ----------------------------

class TimedInput : public System {
public:
    struct Hold {
        std::string key;  // empty for a mouse button
        int button = -1;
        double until = 0;
    };
    // Times are readings of realtimeSinceStartup, so a changed time scale does not stretch the
    // gesture.
    struct Drag {
        int64_t finger;
        Vector2 start, end;  // screen pixels
        double from, until;
        bool look;           // look areas take the motion along the way; sticks jump there
        bool began = false;
    };
    std::vector<Hold> holds;
    std::vector<Drag> drags;
    int64_t nextFinger = 9000;  // clear of real fingers' ids

    void BeginFrame() override {
        double now = Time::realtimeSinceStartup();
        for (size_t i = 0; i < holds.size();) {
            // The small slack keeps a rounding error in the clock from costing one more frame.
            if (now + 1e-9 < holds[i].until) { ++i; continue; }
            if (holds[i].button >= 0) Input::SimulateMouseButton(holds[i].button, false);
            else Input::SimulateKeyUp(holds[i].key);
            // The last entry takes the place of the removed one and `i` stays put, so the moved
            // entry is still looked at in this pass. The order of the list is not kept.
            holds[i] = holds.back();
            holds.pop_back();
        }
        for (size_t i = 0; i < drags.size();) {
            Drag& d = drags[i];
            // Going down takes a whole frame of its own, so even a drag of zero seconds sends
            // Began in one frame and Ended in a later one.
            if (!d.began) {
                Input::SimulateTouch(d.finger, TouchPhase::Began, d.start);
                d.began = true;
                ++i;
                continue;
            }
            double span = d.until - d.from;
            // The fraction counts from when the drag was queued, not from when the finger went
            // down. Queued at 5.0 for 0.3 seconds, with frames at 5.1, 5.2 and 5.3, it sends
            // Began, then Moved two thirds of the way for a look area, then Ended at the end
            // point. The test on span avoids dividing by zero.
            float t = span > 0 ? static_cast<float>(std::min(1.0, (now - d.from) / span)) : 1.0f;
            Vector2 at = d.look ? d.start + (d.end - d.start) * t : d.end;
            if (now + 1e-9 < d.until) {
                Input::SimulateTouch(d.finger, TouchPhase::Moved, at);
                ++i;
                continue;
            }
            Input::SimulateTouch(d.finger, TouchPhase::Ended, d.end);
            drags[i] = drags.back();
            drags.pop_back();
        }
    }
    // Entries are dropped without sending releases. Runtime::Reset also resets time, which the
    // stored end times are measured against.
    void OnReset() override {
        holds.clear();
        drags.clear();
    }
};

// Created and installed on first use. A system installed during a frame joins from the next one,
// and script steps run after the input slot, so what a step queues is first handled a frame later.
TimedInput& Timed() {
    static TimedInput* t = [] {
        auto* s = new TimedInput();  // lives for the process, like the runner
        // In the input slot after the input system opens the frame, and before the interface
        // reads pointers from it, so a finger put down here is seen going down (input that
        // arrives mid-frame applies at once).
        InputSystem::Get();
        Runtime::Get().Install(SystemSlot::Input, s);
        return s;
    }();
    return *t;
}

int MouseButton(const std::string& name) {
    if (name == "mouse0") return 0;
    if (name == "mouse1") return 1;
    if (name == "mouse2") return 2;
    return -1;
}

Vector2 ScreenCentre(Component* c) {
    auto* rt = dynamic_cast<RectTransform*>(c->transform());
    if (!rt) return {};
    Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Where a finger put down would reach the control itself: its centre, else the nearest
// point of a grid over its rect that no other control covers (a look area spanning half
// the screen has buttons lying on it). False when the control is covered everywhere.
bool FreePointOf(Component* c, Vector2& out) {
    // `out` keeps the centre when no free point turns up, so it means something only when the
    // result is true.
    out = ScreenCentre(c);
    if (EventSystem::PressTargetAt(out) == c->gameObject()) return true;
    auto* rt = dynamic_cast<RectTransform*>(c->transform());
    if (!rt) return false;
    Rect r = rt->screenRect();
    constexpr int kSteps = 16;
    Vector2 centre = out;
    float best = -1;
    // Tries the 15 by 15 inner points and leaves out the edges; on a rect 320 pixels wide the
    // columns are 20 apart.
    for (int i = 1; i < kSteps; ++i) {
        for (int j = 1; j < kSteps; ++j) {
            Vector2 p{r.x + r.width * i / kSteps, r.y + r.height * j / kSteps};
            float d = (p - centre).sqrMagnitude();
            // The distance is compared first, so the interface is queried only for points that
            // would beat the best so far. A negative `best` means none has been found.
            if ((best < 0 || d < best) && EventSystem::PressTargetAt(p) == c->gameObject()) {
                best = d;
                out = p;
            }
        }
    }
    return best >= 0;
}

}  // namespace

// Argument 0 is the verb or condition itself, so "hold w 0.5" has three arguments and its seconds
// are argument 2.
void AddDevScenarioVerbs() {
    using S = ScenarioRunner;
    S::AddVerb("hold",
        [](const Args& a) { return a.size() == 3 ? Numbers(a, 2, 3) : "hold <key | mouse0 | mouse1 | mouse2> <seconds>"; },
        [](const S::Step& s) {
            double sec = std::strtod(s.args[2].c_str(), nullptr);
            TimedInput::Hold h;
            h.button = MouseButton(s.args[1]);
            if (h.button < 0) h.key = s.args[1];
            h.until = Time::realtimeSinceStartup() + sec;
            // The press is sent at once and only the release waits in the list, so a hold of zero
            // seconds still lasts until the next input slot.
            if (h.button >= 0) Input::SimulateMouseButton(h.button, true);
            else Input::SimulateKeyDown(h.key);
            Timed().holds.push_back(h);
            return std::string();
        });
    S::AddVerb("stick",
        [](const Args& a) {
            if (a.size() != 5 || (a[1] != "move" && a[1] != "look")) return std::string("stick move|look <x> <y> <seconds>");
            return Numbers(a, 2, 5);
        },
        [](const S::Step& s) -> std::string {
            bool look = s.args[1] == "look";
            Component* c = look ? S::FindComponent("TouchLookArea") : S::FindComponent("Joystick");
            if (!c) return look ? "no on-screen look area is active" : "no on-screen stick is active";
            double x = std::strtod(s.args[2].c_str(), nullptr), y = std::strtod(s.args[3].c_str(), nullptr);
            double sec = std::strtod(s.args[4].c_str(), nullptr);
            Vector2 start, offset{static_cast<float>(x), static_cast<float>(y)};
            if (!FreePointOf(c, start)) return std::string(look ? "the look area" : "the stick") + " is covered by other controls";
            // For a look area x and y are the pixels to travel over the whole time; for a stick
            // they are fractions of its range.
            if (!look) {
                // The knob's range in pixels: its own setting, or half the smaller side.
                auto* stick = static_cast<Joystick*>(c);
                auto* rt = dynamic_cast<RectTransform*>(c->transform());
                Rect r = rt ? rt->screenRect() : Rect{};
                // Converts the stick's own units to screen pixels. A rect 100 wide drawn 200
                // pixels wide gives 2, so a movementRange of 50 becomes 100 pixels and "stick move
                // 0 1 2" holds the finger 100 pixels along y.
                float scale = rt && rt->rect().width > 0 ? r.width / rt->rect().width : 1.0f;
                float range = stick->movementRange > 0 ? stick->movementRange * scale : 0.5f * std::min(r.width, r.height);
                offset = offset * range;
            }
            double now = Time::realtimeSinceStartup();
            // Each drag takes a new finger id, so a move and a look can overlap as two separate
            // touches.
            Timed().drags.push_back({Timed().nextFinger++, start, start + offset, now, now + sec, look});
            return "";
        });
    S::AddVerb("mouse",
        [](const Args& a) { return a.size() == 3 ? Numbers(a, 1, 3) : "mouse <dx> <dy>"; },
        [](const S::Step& s) {
            // The arguments are a distance from the current pointer position, while the simulated
            // move takes the resulting position.
            Vector3 p = Input::mousePosition();
            Input::SimulateMouseMove({p.x + std::strtof(s.args[1].c_str(), nullptr), p.y + std::strtof(s.args[2].c_str(), nullptr)});
            return std::string();
        });
    S::AddVerb("message",
        [](const Args& a) { return a.size() == 3 || a.size() == 4 ? "" : "message <object name or path> <message> [<text>]"; },
        [](const S::Step& s) -> std::string {
            std::string why;
            GameObject* go = FindObject(s.args[1], why);
            if (!go) return why;
            // Stays empty when no text is given; otherwise it holds a std::string, even if the
            // text looks like a number.
            std::any argument;
            if (s.args.size() == 4) argument = s.args[3];
            return go->SendMessage(s.args[2], argument) ? "" : "'" + s.args[1] + "' has nothing that answers '" + s.args[2] + "'";
        });
    S::AddVerb("set",
        [](const Args& a) {
            return a.size() == 3 && a[1].find('.') != std::string::npos ? "" : "set <Type>.<field> <value>";
        },
        [](const S::Step& s) -> std::string {
            // Parsing reports failure instead of throwing, and text that is not JSON is taken as a
            // plain string: 5 becomes a number, true a boolean and hello a string.
            Json value = Json::parse(s.args[2], nullptr, false);
            if (value.is_discarded()) value = s.args[2];
            std::string why;
            if (Globals::Get(s.args[1])) return Globals::Set(s.args[1], value, why) ? "" : why;
            FieldRef ref = FindField(s.args[1], why);
            if (!ref.field) return why;
            // Decoding produces a separate value, so a bad one or a reference is turned down
            // before the component is touched.
            FieldValuePtr decoded = ref.field->decode(value, why);
            if (!decoded) return why;
            // Fields set from a scenario hold values, not references.
            if (decoded->HasReferences()) return "a scenario cannot set a reference ('" + s.args[1] + "')";
            decoded->Apply(ref.component);
            return "";
        });
    S::AddVerb("teleport",
        [](const Args& a) { return a.size() == 5 ? Numbers(a, 2, 5) : "teleport <object | tag:Tag> <x> <y> <z>"; },
        [](const S::Step& s) -> std::string {
            std::string why;
            GameObject* go = FindObject(s.args[1], why);
            if (!go) return why;
            Vector3 p{std::strtof(s.args[2].c_str(), nullptr), std::strtof(s.args[3].c_str(), nullptr),
                      std::strtof(s.args[4].c_str(), nullptr)};
            go->transform()->SetPosition(p);
            // A body keeps its own position and motion, so it gets the same point and loses its
            // velocities; otherwise it would carry its old speed on from the new place. Only a
            // body on this very object is handled, not one on a parent or child.
            if (auto* body = go->GetComponent<Rigidbody>()) {
                body->SetPosition(p);
                body->SetVelocity({});
                body->SetAngularVelocity({});
            }
            return "";
        });

    S::AddCondition("value",
        [](const Args& a) {
            if (a.size() != 4 || a[1].find('.') == std::string::npos || !IsComparison(a[2]))
                return std::string("value <Type>.<field> ==|!=|<|<=|>|>=|~ <number>");
            return Numbers(a, 3, 4);
        },
        [](const Args& a) -> std::string {
            std::string why;
            auto got = ReadNumber(a[1], why);
            if (!got) return why;
            // A failed comparison reports the value that was read, so the script's output shows
            // how far off it was.
            return CompareNumbers(*got, a[2], std::strtod(a[3].c_str(), nullptr)) ? "" : "found " + Shown(*got);
        });
    S::AddCondition("near",
        [](const Args& a) { return a.size() == 6 ? Numbers(a, 2, 6) : "near <object | tag:Tag> <x> <y> <z> <distance>"; },
        [](const Args& a) -> std::string {
            std::string why;
            GameObject* go = FindObject(a[1], why);
            if (!go) return why;
            Vector3 want{std::strtof(a[2].c_str(), nullptr), std::strtof(a[3].c_str(), nullptr), std::strtof(a[4].c_str(), nullptr)};
            Vector3 p = go->transform()->position();
            float d = Vector3::Distance(p, want);
            // The distance counts height too, and the limit itself passes: an object at (3, 0, 4)
            // is within 5 of the origin, but with 4.9 the answer is "at (3, 0, 4), 5 away".
            if (d <= std::strtof(a[5].c_str(), nullptr)) return "";
            return "at (" + Shown(p.x) + ", " + Shown(p.y) + ", " + Shown(p.z) + "), " + Shown(d) + " away";
        });
    S::AddCondition("count",
        [](const Args& a) {
            if (a.size() != 4 || !IsComparison(a[2])) return std::string("count <Type> ==|!=|<|<=|>|>=|~ <n>");
            return Numbers(a, 3, 4);
        },
        [](const Args& a) -> std::string {
            int n = 0;
            detail::ForEachObject([&](GameObject* go) {
                // Destroyed objects stay listed until the queue at the end of the frame, so they
                // are skipped explicitly. Returning true keeps the walk going.
                if (go->IsDestroying() || !go->activeInHierarchy()) return true;
                // Adds 1 for each enabled component whose type name matches exactly, so an object
                // carrying two of them counts twice.
                for (const auto& c : go->components()) n += c->enabled() && TypeNameOf(*c) == a[1];
                return true;
            });
            return CompareNumbers(n, a[2], std::strtod(a[3].c_str(), nullptr)) ? "" : "found " + std::to_string(n);
        });
}

}  // namespace eng
