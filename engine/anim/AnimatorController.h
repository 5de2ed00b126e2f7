#pragma once
// AnimatorController: the state machine an Animator runs (one layer): parameters, states
// with a clip, and transitions with conditions, an optional exit time and a cross-fade.
//
// Built in code:
//   auto c = std::make_shared<AnimatorController>("Gun");
//   c->AddParameter("Fire", AnimatorParameterType::Trigger);
//   c->AddState("Idle", AnimationClips::Load("Weapons/Idle")).loop = true;
//   c->AddState("Fire", AnimationClips::Load("Weapons/Fire"));
//   c->AddTransition("Idle", "Fire").When("Fire", ConditionMode::If).duration = 0.05f;
//   c->AddTransition("Fire", "Idle").AtExitTime(0.9f);
// or loaded from content (AnimatorControllers.h). Names are linked to indices by Link,
// which the Animator calls on a controller it is given.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater/Less compare an
// int or float with the threshold; Equals/NotEquals an int.
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

const char* ParameterTypeName(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    int parameterIndex = -1;  // set by Link
};

// The source name of transitions that may leave any state.
inline constexpr std::string_view kAnyState = "Any State";

struct AnimatorTransition {
    std::string from;  // a state name or kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;       // normalized time of the source state
    float duration = 0.1f;    // cross-fade, in seconds
    bool canTransitionToSelf = false;  // for Any State transitions: may restart the current state
    int fromIndex = -1;       // -1 for Any State (set by Link)
    int toIndex = -1;

    AnimatorTransition& When(std::string parameter, ConditionMode mode, float threshold = 0) {
        conditions.push_back({std::move(parameter), mode, threshold, -1});
        return *this;
    }
    AnimatorTransition& AtExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state
    float speed = 1;
    bool loop = false;
    std::string speedParameter;  // a float parameter multiplying speed ("" for none)
    int speedParameterIndex = -1;

    // Seconds of one pass; an empty state (or a zero-length clip) counts as one second so
    // its normalized time and exit times still move.
    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

class AnimatorController {
public:
    explicit AnimatorController(std::string controllerName = "") : name(std::move(controllerName)) {}

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "" means the first state

    AnimatorParameter& AddParameter(std::string parameterName, AnimatorParameterType type);
    AnimatorState& AddState(std::string stateName, std::shared_ptr<const AnimationClip> clip = nullptr);
    AnimatorTransition& AddTransition(std::string from, std::string to);

    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
    int defaultStateIndex() const { return defaultIndex_; }

    // Resolves names to indices and checks that every condition fits its parameter's
    // type. Returns "" or the first problem as "field: message" ("transitions[2].to: ...").
    std::string Link();
    bool linked() const { return linked_; }

private:
    int defaultIndex_ = 0;
    bool linked_ = false;
};

}  // namespace eng
