/*
 * Plays a state machine of clips on one object: parameter values decide which state runs, and each
 * step turns its time into a pose and a list of events. Calls from game code change values or the
 * playing states; Advance then moves time, tests transitions, mixes the pose and delivers events,
 * in that order. next_ has meaning only while inTransition_ is set. Parameters and states are
 * reached through EnsureController, so even a getter can load the controller. values_ and
 * bindings_ are indexed like the controller's parameters and states and are rebuilt when a new
 * controller is taken up.
 */
#include "engine/anim/Animator.h"

#include <any>
#include <cmath>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

// Info taken without a state has an empty name, which matches nothing, not even an empty argument.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    constexpr std::string_view layerPrefix = "Base Layer.";
    if (stateName.substr(0, layerPrefix.size()) == layerPrefix) stateName.remove_prefix(layerPrefix.size());
    return !name.empty() && name == stateName;
}

// ---- controller and parameters -------------------------------------------------------------

void Animator::ReportOnce(const std::string& message) const {
    // The whole message is the key, so the same mistake with another name is logged separately. A
    // new controller or a reset leaves the list as it is.
    for (const auto& r : reported_)
        if (r == message) return;
    reported_.push_back(message);
    Log::Line(message);
}

// Link writes indexes into the controller, so an unlinked one is copied and the caller's object
// stays untouched. A null or unusable controller leaves the Animator without one.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    // Marks the name in the field as dealt with; otherwise the next EnsureController could load
    // that file over the controller given here.
    loadedName_ = controller;
    if (c && !c->linked()) {
        auto copy = std::make_shared<AnimatorController>(*c);
        std::string error = copy->Link();
        if (!error.empty()) {
            Log::Line("Animator on '" + gameObject()->name + "': controller '" + c->name + "' not usable: " + error);
            c = nullptr;
        } else {
            c = std::move(copy);
        }
    }
    ctrl_ = std::move(c);
    // Bindings belong to the old controller's states by index. ResetToDefaults only resizes the
    // list, so without this a state could keep a binding made for another clip with the same
    // number of curves.
    bindings_.clear();
    current_ = {};
    next_ = {};
    inTransition_ = false;
    if (ctrl_) ResetToDefaults();
}

const AnimatorController* Animator::runtimeController() const {
    EnsureController();
    return ctrl_.get();
}

// Assigning a new name at runtime switches controllers at the next use. Emptying the field keeps
// the present one.
bool Animator::EnsureController() const {
    if (!controller.empty() && controller != loadedName_) {
        // Stored before the result is known, so a failed load is not repeated on every call while
        // the name stays the same.
        loadedName_ = controller;
        ctrl_ = AnimatorControllers::Load(controller);  // logs a missing or broken file once
        bindings_.clear();
        current_ = {};
        next_ = {};
        inTransition_ = false;
        if (ctrl_) ResetToDefaults();
    }
    return ctrl_ != nullptr;
}

// Needs a linked controller in ctrl_, because the default state and speed parameters are read by
// index.
void Animator::ResetToDefaults() const {
    const AnimatorController& c = *ctrl_;
    values_.assign(c.parameters.size(), Value{});
    for (size_t i = 0; i < c.parameters.size(); ++i) {
        values_[i].f = c.parameters[i].defaultFloat;
        values_[i].i = c.parameters[i].defaultInt;
        // Triggers start unset whatever their defaultBool says.
        values_[i].b = c.parameters[i].type == AnimatorParameterType::Bool && c.parameters[i].defaultBool;
    }
    bindings_.resize(c.states.size());
    inTransition_ = false;
    next_ = {};
    // Comes after the values: Enter asks StateSpeed for the direction, which can depend on a float
    // parameter's default.
    Enter(current_, c.defaultStateIndex(), kKeepTime);
}

// Shared gate of the setters and getters. The result is an index valid in both the controller's
// parameters and values_, or -1, which callers turn into no write or a zero result.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    const std::string owner = gameObject() ? gameObject()->name : std::string();
    if (!EnsureController()) {
        ReportOnce("Animator on '" + owner + "': no controller, " + use + "('" + std::string(name) + "') ignored");
        return -1;
    }
    int i = ctrl_->FindParameter(name);
    if (i < 0) {
        ReportOnce("Animator on '" + owner + "': controller '" + ctrl_->name + "' has no parameter '" +
                   std::string(name) + "'");
        return -1;
    }
    AnimatorParameterType actual = ctrl_->parameters[static_cast<size_t>(i)].type;
    // Bools and triggers share their storage; SetBool on a trigger is a common shorthand.
    bool boolish = (type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger);
    // The shorthand works one way only: SetTrigger on a bool parameter is refused.
    if (actual != type && !boolish) {
        ReportOnce("Animator on '" + owner + "': parameter '" + std::string(name) + "' is a " +
                   ParameterTypeName(actual) + ", " + use + " ignored");
        return -1;
    }
    return i;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) values_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? values_[static_cast<size_t>(i)].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) values_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? values_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) values_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) values_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) values_[static_cast<size_t>(i)].b = false;
}
bool Animator::HasParameter(std::string_view name) const { return EnsureController() && ctrl_->FindParameter(name) >= 0; }

// ---- states -------------------------------------------------------------------------------

bool Animator::CheckLayer(int layer) const {
    if (layer == 0) return true;
    ReportOnce("Animator on '" + (gameObject() ? gameObject()->name : std::string()) + "': layer " +
               std::to_string(layer) + " does not exist, only layer 0");
    return false;
}

// Leaves out the Animator's own speed, which Advance multiplies into the time step. A state speed
// of 2 with its speed parameter at 0.5 gives 1.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = ctrl_->states[static_cast<size_t>(state)];
    float k = s.speedParameterIndex >= 0 ? values_[static_cast<size_t>(s.speedParameterIndex)].f : 1.0f;
    return s.speed * k;
}

// Not wrapped: 5 seconds into a 2 second state gives 2.5. ExitTimeReached relies on the whole part
// to count passes.
double Animator::Normalized(const Playing& p) const {
    if (p.state < 0) return 0;
    return p.time / ctrl_->states[static_cast<size_t>(p.state)].length();
}

// A finite normalizedTime is a position, so 0.5 in a 2 second state begins at 1 second. Any other
// value, such as kKeepTime, picks the end that suits the playing direction.
void Animator::Enter(Playing& p, int state, float normalizedTime) const {
    const AnimatorState& s = ctrl_->states[static_cast<size_t>(state)];
    p.state = state;
    if (std::isfinite(normalizedTime)) p.time = static_cast<double>(normalizedTime) * s.length();
    else p.time = StateSpeed(state) * speed < 0 ? s.length() : 0.0;  // backwards starts from the end
    p.prevNormalized = Normalized(p);
    p.started = false;
}

int Animator::StateOrReport(std::string_view stateName) const {
    int s = ctrl_->FindState(stateName);
    if (s < 0)
        ReportOnce("Animator on '" + gameObject()->name + "': controller '" + ctrl_->name + "' has no state '" +
                   std::string(stateName) + "'");
    return s;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!CheckLayer(layer) || !EnsureController()) return;
    if (current_.state < 0) ResetToDefaults();
    int s = StateOrReport(stateName);
    if (s < 0) return;
    // Asking without a time for the state a transition is heading to ends the blend at once and
    // keeps that state's progress.
    if (inTransition_ && next_.state == s && !std::isfinite(normalizedTime)) {
        current_ = next_;
        inTransition_ = false;
        return;
    }
    // Asking for the current state during a transition elsewhere drops the transition and lets the
    // current state carry on.
    inTransition_ = false;
    if (!std::isfinite(normalizedTime) && current_.state == s) return;
    Enter(current_, s, normalizedTime);
}

// Unlike Play, this does not ignore a request for the current state: it blends from where the
// state is to a fresh start of the same state.
void Animator::CrossFade(std::string_view stateName, float duration, int layer) {
    if (!CheckLayer(layer) || !EnsureController()) return;
    if (current_.state < 0) ResetToDefaults();
    int s = StateOrReport(stateName);
    if (s < 0) return;
    // A running transition settles on whichever side weighs more, then the new one starts.
    if (inTransition_ && transitionElapsed_ >= 0.5f * transitionDuration_) current_ = next_;
    inTransition_ = false;
    StartTransition(s, duration);
}

void Animator::StartTransition(int state, float duration) {
    // A zero duration has to switch directly, because the blend weight in Advance divides by
    // transitionDuration_.
    if (duration <= 0) {
        Enter(current_, state, kKeepTime);
        inTransition_ = false;
        return;
    }
    Enter(next_, state, kKeepTime);
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = duration;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    if (p.state < 0 || !ctrl_) return info;
    const AnimatorState& s = ctrl_->states[static_cast<size_t>(p.state)];
    info.name = s.name;
    info.normalizedTime = static_cast<float>(Normalized(p));
    info.length = s.length();
    info.speed = StateSpeed(p.state);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer) || !EnsureController()) return {};
    if (current_.state < 0) ResetToDefaults();
    return Info(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    // next_ keeps its old contents after a transition ends, so the flag decides here, not
    // next_.state.
    if (!CheckLayer(layer) || !EnsureController() || !inTransition_) return {};
    return Info(next_);
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer) && inTransition_; }

// ---- transitions --------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // An empty list holds, which lets a transition with only an exit time pass.
    for (const AnimatorCondition& c : t.conditions) {
        const Value& v = values_[static_cast<size_t>(c.parameterIndex)];
        const AnimatorParameterType type = ctrl_->parameters[static_cast<size_t>(c.parameterIndex)].type;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v.b; break;
            case ConditionMode::IfNot: ok = !v.b; break;
            // Both comparisons are strict: an int at 3 is not Greater than 3.
            case ConditionMode::Greater: ok = type == AnimatorParameterType::Int ? v.i > c.threshold : v.f > c.threshold; break;
            case ConditionMode::Less: ok = type == AnimatorParameterType::Int ? v.i < c.threshold : v.f < c.threshold; break;
            // The threshold is rounded to a whole number, so 2.6 tests for 3. The type needs no
            // check, as Link allows these two modes on ints only.
            case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEquals: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

// For a looping state with exit time 0.75, 2.8 passes qualify by their fraction 0.8. A step from
// 1.7 to 2.1 qualifies too: the fraction is only 0.1, but the whole part rose from 1 to 2.
bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    const AnimatorState& s = ctrl_->states[static_cast<size_t>(current_.state)];
    const double n = Normalized(current_), prev = current_.prevNormalized;
    // Here the total counts: an exit time of 1.5 on a loop is reached halfway through the second
    // pass, not in every pass.
    if (!s.loop || t.exitTime >= 1.0f) return n >= t.exitTime;
    // A looping state reaches an exit time below 1 once in every pass: from that point
    // to the pass's end, or in a step that wrapped past it.
    return n - std::floor(n) >= t.exitTime || std::floor(n) > std::floor(prev);
}

void Animator::EvaluateTransitions() {
    const auto& list = ctrl_->transitions;
    // Any State first, then the current state's own, each in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : list) {
            if (pass == 0) {
                if (t.fromIndex != -1) continue;
                // Without this, an Any State transition whose condition stays true could keep
                // restarting its own target.
                if (!t.canTransitionToSelf && t.toIndex == current_.state) continue;
            } else if (t.fromIndex != current_.state) {
                continue;
            }
            if (t.hasExitTime && !ExitTimeReached(t)) continue;
            if (!ConditionsHold(t)) continue;
            // Only the transition that starts clears its triggers. One set during a blend, or
            // before an exit time is reached, waits for a later step.
            for (const AnimatorCondition& c : t.conditions)
                if (ctrl_->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameterType::Trigger)
                    values_[static_cast<size_t>(c.parameterIndex)].b = false;
            StartTransition(t.toIndex, t.duration);
            return;
        }
    }
}

// ---- the step -----------------------------------------------------------------------------

void Animator::Step(Playing& p, float deltaTime) {
    const AnimatorState& s = ctrl_->states[static_cast<size_t>(p.state)];
    const double from = p.time;
    p.prevNormalized = Normalized(p);
    p.time += static_cast<double>(deltaTime) * StateSpeed(p.state);
    // Backwards play stops at the start. There is no matching cap at the end, so time runs on and
    // exit times above 1 can be reached.
    if (!s.loop && p.time < 0) p.time = 0;
    if (s.clip) {
        // The state's loop flag outranks the clip's wrap mode; the clip only chooses between
        // ping-pong and plain looping. AddToPose picks the same mode, so events and pose agree on
        // where a time falls.
        const WrapMode mode = !s.loop ? WrapMode::ClampForever
                              : s.clip->wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
        s.clip->CollectEvents(from, p.time, mode, !p.started, events_);
    }
    p.started = true;
}

void Animator::AddToPose(Playing& p, float weight) {
    const AnimatorState& s = ctrl_->states[static_cast<size_t>(p.state)];
    // A state without a clip still keeps time but adds no pose. Weight 0 occurs in the step that
    // starts a transition, before its target has begun to show.
    if (!s.clip || weight <= 0) return;
    PoseMixer::Binding& b = bindings_[static_cast<size_t>(p.state)];
    // Bound on first use: an empty binding differs in size from a clip that has curves. Later
    // steps reuse it.
    if (b.size() != s.clip->curves.size()) mixer_.Bind(*s.clip, transform(), b, gameObject()->name);
    const WrapMode mode = !s.loop ? WrapMode::ClampForever
                          : s.clip->wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
    mixer_.Add(*s.clip, b, s.clip->WrapTime(p.time, mode), weight);
}

void Animator::Advance(float deltaTime) {
    if (!EnsureController()) return;
    if (current_.state < 0) ResetToDefaults();
    // A negative speed reverses the states' direction, and 0 halts both the states and the blend.
    const float dt = deltaTime * speed;
    events_.clear();

    Step(current_, dt);
    if (inTransition_) {
        Step(next_, dt);
        // The absolute value keeps the blend moving towards its target even when the states play
        // backwards.
        transitionElapsed_ += std::fabs(dt);
        if (transitionElapsed_ >= transitionDuration_) {
            // The target keeps the time it built up during the blend, so the handover does not
            // restart it.
            current_ = next_;
            inTransition_ = false;
        }
    }
    // Tested after the handover, so a transition that ends in this step can be followed by another
    // at once. The state entered here takes its first step in the next Advance.
    if (!inTransition_) EvaluateTransitions();

    mixer_.Begin();
    if (inTransition_) {
        // 0.05 seconds into a 0.2 second blend gives weights 0.75 and 0.25.
        const float w = Mathf::Clamp01(transitionElapsed_ / transitionDuration_);
        AddToPose(current_, 1.0f - w);
        AddToPose(next_, w);
    } else {
        AddToPose(current_, 1.0f);
    }
    mixer_.Apply();

    // The step is complete by now, so a handler that calls Play or sets a trigger affects the next
    // step, not this one.
    DeliverAnimationEvents(events_, gameObject(), onEvent);
}

// ---- lifecycle ----------------------------------------------------------------------------

void Animator::OnEnable() {
    AnimSystem::Get().Add(this);
    // Only OnDisable raises the flag, so parameters set before the first enable survive.
    // keepStateOnDisable is read at this moment, not when the object was disabled.
    if (resetOnEnable_ && !keepStateOnDisable && ctrl_) ResetToDefaults();
    resetOnEnable_ = false;
}

void Animator::OnDisable() {
    AnimSystem::Get().Remove(this);
    resetOnEnable_ = true;
}

}  // namespace eng
