/*
 * Builds a controller out of named parts and prepares it to be played by index. The Add functions
 * do not look names up, so parts can be added in any order. Link then checks the whole set and
 * stores the indexes that playback uses in place of string searches. Adding a part afterwards
 * clears linked_, and Link has to run again; Animator::SetController does that on a copy.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // Covers a value outside the enum, which would otherwise run off the end of the function.
    return "float";
}

AnimatorParameter& AnimatorController::AddParameter(std::string parameterName, AnimatorParameterType type) {
    linked_ = false;
    parameters.push_back({std::move(parameterName), type, 0, 0, false});
    return parameters.back();
}

AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip) {
    linked_ = false;
    states.emplace_back();
    states.back().name = std::move(stateName);
    states.back().clip = std::move(clip);
    // Only presets the flag: Loop and PingPong clips loop, other modes do not. The caller can
    // still change it on the returned state, and playback follows the flag.
    if (states.back().clip) {
        WrapMode w = states.back().clip->wrapMode;
        states.back().loop = w == WrapMode::Loop || w == WrapMode::PingPong;
    }
    return states.back();
}

// Unknown names are accepted here and reported by Link if they are still missing then.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    linked_ = false;
    transitions.emplace_back();
    transitions.back().from = std::move(from);
    transitions.back().to = std::move(to);
    return transitions.back();
}

// The first match wins. Link refuses duplicates, so a name that passed it is unambiguous.
int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// Stops at the first problem, leaving linked_ false; indexes written before that point may be
// incomplete. Parameters come first because states refer to them, and transitions last because
// they need both.
std::string AnimatorController::Link() {
    linked_ = false;
    // For "transitions", 2 and "to" this gives "transitions[2].to: ". An empty field drops the
    // dot, for problems that concern the whole entry.
    auto at = [](const char* list, size_t i, const char* field) {
        return std::string(list) + "[" + std::to_string(i) + "]" + (field[0] ? "." : "") + field + ": ";
    };
    if (states.empty()) return "states: a controller needs at least one state";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) return at("parameters", i, "name") + "must not be empty";
        // Looks at earlier entries only, so the later of two equal names is the one reported.
        for (size_t k = 0; k < i; ++k)
            if (parameters[k].name == parameters[i].name)
                return at("parameters", i, "name") + "'" + parameters[i].name + "' is declared twice";
    }
    for (size_t i = 0; i < states.size(); ++i) {
        AnimatorState& s = states[i];
        if (s.name.empty()) return at("states", i, "name") + "must not be empty";
        // A transition's source could not tell such a state from the marker.
        if (s.name == kAnyState) return at("states", i, "name") + "'Any State' is reserved";
        for (size_t k = 0; k < i; ++k)
            if (states[k].name == s.name) return at("states", i, "name") + "'" + s.name + "' is declared twice";
        // Cleared first so that linking again does not keep an index for a speed parameter since
        // removed. At -1, StateSpeed uses a factor of 1.
        s.speedParameterIndex = -1;
        if (!s.speedParameter.empty()) {
            int p = FindParameter(s.speedParameter);
            if (p < 0) return at("states", i, "speedParameter") + "no parameter '" + s.speedParameter + "'";
            if (parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                return at("states", i, "speedParameter") + "'" + s.speedParameter + "' is not a float";
            s.speedParameterIndex = p;
        }
    }
    // Without a defaultState the first state is used; the check at the top ensures there is one.
    defaultIndex_ = 0;
    if (!defaultState.empty()) {
        defaultIndex_ = FindState(defaultState);
        if (defaultIndex_ < 0) {
            defaultIndex_ = 0;
            return "defaultState: no state '" + defaultState + "'";
        }
    }
    for (size_t i = 0; i < transitions.size(); ++i) {
        AnimatorTransition& t = transitions[i];
        // FindState also answers -1 for an unknown name, so the marker has to be recognised before
        // the lookup.
        if (t.from == kAnyState) {
            t.fromIndex = -1;
        } else {
            t.fromIndex = FindState(t.from);
            if (t.fromIndex < 0) return at("transitions", i, "from") + "no state '" + t.from + "'";
        }
        t.toIndex = FindState(t.to);
        // Any State fails here as a target, since no state may carry that name.
        if (t.toIndex < 0) return at("transitions", i, "to") + "no state '" + t.to + "'";
        // Zero is allowed and switches without a blend.
        if (t.duration < 0) return at("transitions", i, "duration") + "must not be negative";
        if (!t.hasExitTime && t.conditions.empty())
            return at("transitions", i, "") + "needs a condition or an exit time, or it would fire every frame";
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            AnimatorCondition& cond = t.conditions[c];
            const std::string field =
                "transitions[" + std::to_string(i) + "].conditions[" + std::to_string(c) + "]: ";
            cond.parameterIndex = FindParameter(cond.parameter);
            if (cond.parameterIndex < 0) return field + "no parameter '" + cond.parameter + "'";
            AnimatorParameterType type = parameters[static_cast<size_t>(cond.parameterIndex)].type;
            // ConditionsHold picks the stored value mostly by mode, so only matching pairs may
            // pass: If and IfNot read the bool, Equals and NotEquals the int. A float therefore
            // has no equality test, and a trigger can only be tested for being set.
            bool fits = false;
            switch (type) {
                case AnimatorParameterType::Trigger: fits = cond.mode == ConditionMode::If; break;
                case AnimatorParameterType::Bool: fits = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot; break;
                case AnimatorParameterType::Float: fits = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less; break;
                case AnimatorParameterType::Int:
                    fits = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less ||
                           cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEquals;
                    break;
            }
            if (!fits)
                return field + "this test does not apply to the " + ParameterTypeName(type) + " parameter '" +
                       cond.parameter + "'";
        }
    }
    linked_ = true;
    return "";
}

}  // namespace eng
