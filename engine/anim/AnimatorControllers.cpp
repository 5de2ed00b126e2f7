/*
 * Turns controller JSON into linked AnimatorController objects and keeps them by name in a
 * process-wide cache. Load and Parse both go through ReadController, which reads parameters,
 * states and transitions in that order and then calls Link. The Read functions share one Reader: a
 * problem is reported there with its field path, false travels back up, and the half-built
 * controller is dropped. Load stores failures as null entries, while Add puts in controllers built
 * in code.
 */
#include "engine/anim/AnimatorControllers.h"

#include <map>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationClips.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using animjson::Item;
using animjson::Json;
using animjson::Member;
using animjson::Reader;

struct Cache {
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    std::string lastError;
};

Cache& C() {
    static Cache c;
    return c;
}

// The parameter is added before its default is read, because the Reader writes straight into the
// field that matches the type.
bool ReadParameter(const Json& j, const std::string& at, AnimatorController& c, Reader& r) {
    if (!r.IsObject(j, at) || !r.OnlyKnown(j, at, {"name", "type", "default"})) return false;
    std::string name, type;
    if (!r.String(j, at, "name", name, true) || !r.String(j, at, "type", type, true)) return false;
    AnimatorParameterType t;
    if (type == "int") t = AnimatorParameterType::Int;
    else if (type == "float") t = AnimatorParameterType::Float;
    else if (type == "bool") t = AnimatorParameterType::Bool;
    else if (type == "trigger") t = AnimatorParameterType::Trigger;
    else return r.Fail(Member(at, "type"), "'" + type + "' is not int, float, bool or trigger");
    AnimatorParameter& p = c.AddParameter(name, t);
    switch (t) {
        case AnimatorParameterType::Int: return r.Int(j, at, "default", p.defaultInt);
        case AnimatorParameterType::Float: return r.Float(j, at, "default", p.defaultFloat);
        case AnimatorParameterType::Bool: return r.Bool(j, at, "default", p.defaultBool);
        case AnimatorParameterType::Trigger:
            if (j.contains("default")) return r.Fail(Member(at, "default"), "a trigger starts unset and has no default");
            return true;
    }
    return true;
}

bool ReadState(const Json& j, const std::string& at, AnimatorController& c, Reader& r, const std::string& file) {
    if (!r.IsObject(j, at) || !r.OnlyKnown(j, at, {"name", "clip", "speed", "loop", "speedParameter"})) return false;
    std::string name, clipName;
    if (!r.String(j, at, "name", name, true) || !r.String(j, at, "clip", clipName)) return false;
    std::shared_ptr<const AnimationClip> clip;
    // A state without a clip is allowed and stays silent, but a named clip that cannot be loaded
    // is logged. Neither stops the read, so one missing animation does not cost the whole
    // controller.
    if (!clipName.empty()) {
        clip = AnimationClips::Load(clipName);
        if (!clip)
            Log::Line(file + ": " + Member(at, "clip") + ": clip '" + clipName + "' not loaded, the state stays empty");
    }
    AnimatorState& s = c.AddState(name, clip);
    return r.Float(j, at, "speed", s.speed) && r.Bool(j, at, "loop", s.loop) &&
           r.String(j, at, "speedParameter", s.speedParameter);
}

// Needs the parameters already in c, since the parameter's type picks the default mode and how the
// value is read. For example { "parameter": "Ammo", "mode": "less", "value": 3 } on an int becomes
// Less with threshold 3. Whether the mode suits the type, such as greater on a bool, is left to
// Link.
bool ReadCondition(const Json& j, const std::string& at, AnimatorTransition& t, const AnimatorController& c, Reader& r) {
    if (!r.IsObject(j, at) || !r.OnlyKnown(j, at, {"parameter", "mode", "value"})) return false;
    std::string parameter, mode;
    if (!r.String(j, at, "parameter", parameter, true) || !r.String(j, at, "mode", mode)) return false;
    int p = c.FindParameter(parameter);
    if (p < 0) return r.Fail(Member(at, "parameter"), "no parameter '" + parameter + "'");
    AnimatorParameterType type = c.parameters[static_cast<size_t>(p)].type;
    // An empty mode counts as missing. Triggers and bools have an obvious test to fall back on,
    // while an int or float has none and is refused.
    if (mode.empty()) {
        if (type == AnimatorParameterType::Trigger) mode = "set";
        else if (type == AnimatorParameterType::Bool) mode = "true";
        else return r.Fail(Member(at, "mode"), std::string("missing (the ") + ParameterTypeName(type) + " parameter '" +
                                                   parameter + "' needs equals, notEquals, greater or less)");
    }
    ConditionMode m;
    if (mode == "set" || mode == "true") m = ConditionMode::If;
    else if (mode == "false") m = ConditionMode::IfNot;
    else if (mode == "greater") m = ConditionMode::Greater;
    else if (mode == "less") m = ConditionMode::Less;
    else if (mode == "equals") m = ConditionMode::Equals;
    else if (mode == "notEquals") m = ConditionMode::NotEquals;
    else return r.Fail(Member(at, "mode"), "'" + mode + "' is not equals, notEquals, greater, less, true, false or set");
    float value = 0;
    // If and IfNot test the parameter alone, so a value beside them is an error; the other four
    // modes require one.
    const bool compares = m != ConditionMode::If && m != ConditionMode::IfNot;
    if (compares) {
        if (type == AnimatorParameterType::Int) {
            int v = 0;
            if (!r.Int(j, at, "value", v, true)) return false;
            value = static_cast<float>(v);
        } else if (!r.Float(j, at, "value", value, true)) {
            return false;
        }
    } else if (j.contains("value")) {
        return r.Fail(Member(at, "value"), "'" + mode + "' takes no value");
    }
    t.When(parameter, m, value);
    return true;
}

bool ReadTransition(const Json& j, const std::string& at, AnimatorController& c, Reader& r) {
    if (!r.IsObject(j, at) ||
        !r.OnlyKnown(j, at, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}))
        return false;
    std::string from, to;
    if (!r.String(j, at, "from", from, true) || !r.String(j, at, "to", to, true)) return false;
    // The settings and conditions below are written through this reference, so no other transition
    // may be added to c until they are done: growing the vector can move its elements.
    AnimatorTransition& t = c.AddTransition(from, to);
    if (!r.Bool(j, at, "hasExitTime", t.hasExitTime) || !r.Float(j, at, "exitTime", t.exitTime) ||
        !r.Float(j, at, "duration", t.duration) || !r.Bool(j, at, "canTransitionToSelf", t.canTransitionToSelf))
        return false;
    // An exitTime alone switches the exit on, but an explicit hasExitTime wins: { "exitTime": 0.9
    // } sets the flag, and with "hasExitTime": false added the 0.9 is stored while the flag stays
    // off.
    if (j.contains("exitTime") && !t.hasExitTime && !j.contains("hasExitTime")) t.hasExitTime = true;
    if (t.exitTime < 0) return r.Fail(Member(at, "exitTime"), "must not be negative");
    if (auto conds = j.find("conditions"); conds != j.end()) {
        const std::string cAt = Member(at, "conditions");
        if (!r.IsArray(*conds, cAt)) return false;
        for (size_t i = 0; i < conds->size(); ++i)
            if (!ReadCondition((*conds)[i], Item(cAt, i), t, c, r)) return false;
    }
    return true;
}

std::shared_ptr<AnimatorController> ReadController(const Json& j, std::string name, Reader& r, const std::string& file) {
    if (!r.IsObject(j, "") || !r.OnlyKnown(j, "", {"parameters", "defaultState", "states", "transitions"})) return nullptr;
    auto c = std::make_shared<AnimatorController>(std::move(name));
    if (!r.String(j, "", "defaultState", c->defaultState)) return nullptr;
    // A missing list counts as an empty one. Otherwise the index goes into the path, so a message
    // can name the exact element.
    auto list = [&](const char* key, auto&& readOne) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!r.IsArray(*it, key)) return false;
        for (size_t i = 0; i < it->size(); ++i)
            if (!readOne((*it)[i], Item(key, i))) return false;
        return true;
    };
    // The order matters: ReadCondition looks parameters up in c, so they must be read before
    // transitions. The && chain stops at the first list that fails, so later lists are not read
    // after an error.
    bool ok = list("parameters", [&](const Json& e, const std::string& at) { return ReadParameter(e, at, *c, r); }) &&
              list("states", [&](const Json& e, const std::string& at) { return ReadState(e, at, *c, r, file); }) &&
              list("transitions", [&](const Json& e, const std::string& at) { return ReadTransition(e, at, *c, r); });
    if (!ok) return nullptr;
    std::string linkError = c->Link();
    if (!linkError.empty()) {
        // Link reports "field: message"; split it so the file prefix matches the others.
        auto colon = linkError.find(": ");
        // With "transitions[2].to: no such state" the field is "transitions[2].to" and the message
        // starts two characters after the colon. Without a separator the whole text becomes the
        // field and the message is empty.
        r.Fail(linkError.substr(0, colon), colon == std::string::npos ? "" : linkError.substr(colon + 2));
        return nullptr;
    }
    return c;
}

}  // namespace

std::string AnimatorControllers::FileFor(std::string_view name) {
    // Controllers live under the clips' folder, so both follow one content root.
    return AnimationClips::FileFor(std::string("controllers/") + std::string(name));
}

// A cached null is returned like any other hit, so a broken file is not read again on each call.
// lastError is set only on failure, so a later successful Load leaves the old message there.
std::shared_ptr<const AnimatorController> AnimatorControllers::Load(std::string_view name) {
    Cache& c = C();
    if (auto it = c.controllers.find(name); it != c.controllers.end()) return it->second;
    std::string error;
    const std::string file = FileFor(name);
    std::shared_ptr<const AnimatorController> controller = animjson::LoadRecord<AnimatorController>(
        "animator controller", name, file, error,
        [&](const Json& j, Reader& r) { return ReadController(j, std::string(name), r, file); });
    if (!controller) {
        c.lastError = error;
        Log::Line("Animator controller '" + std::string(name) + "' not loaded: " + error);
    }
    c.controllers.emplace(std::string(name), controller);
    return controller;
}

std::shared_ptr<AnimatorController> AnimatorControllers::Parse(std::string_view jsonText, std::string name,
                                                               const std::string& source, std::string& error) {
    return animjson::ParseRecord<AnimatorController>(
        jsonText, source, error, [&](const Json& j, Reader& r) { return ReadController(j, name, r, source); });
}

void AnimatorControllers::Add(std::string name, std::shared_ptr<AnimatorController> controller) {
    // A controller that is already linked is not linked again. A null controller skips the check
    // and is stored, which makes Load return null for that name.
    if (controller && !controller->linked()) {
        std::string error = controller->Link();
        if (!error.empty()) {
            Log::Line("Animator controller '" + name + "' not added: " + error);
            return;
        }
    }
    // Replaces an entry of the same name, including a cached failure; holders of the old
    // controller keep it alive through their shared_ptr.
    C().controllers[std::move(name)] = std::move(controller);
}

const std::string& AnimatorControllers::lastError() { return C().lastError; }

// Also drops cached failures, so the next Load of such a name reads its file again.
void AnimatorControllers::Clear() {
    C().controllers.clear();
    C().lastError.clear();
}

}  // namespace eng
