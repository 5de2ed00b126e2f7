#pragma once
// Animator: runs an AnimatorController on its object. Parameters drive the transitions;
// the current state's clip (blended with the next one during a transition) is written to
// the object and the descendants the clips name. The AnimSystem advances it once a frame,
// after Update, in game time scaled by `speed`.
//
// Each frame: the playing states' times move, a finished transition hands over to its
// target, then (when no transition is running) the transitions of Any State and of the
// current state are tested in their file order and the first that holds starts. The
// triggers a transition tests are consumed when it starts. Transitions do not interrupt
// one another.
//
// Like a fresh start, an Animator that is disabled and enabled again goes back to the
// default state with default parameters, unless keepStateOnDisable is set.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

namespace eng {

template <class C> class TypeBuilder;

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // passes so far: 0.5 halfway, 1 at the end, 2.25 in the third loop
    float length = 0;          // seconds of one pass
    float speed = 1;           // the state's speed (with its speed parameter)
    bool loop = false;
    bool IsName(std::string_view stateName) const;  // "Idle" or "Base Layer.Idle"
};

class Animator : public Component {
public:
    // ---- fields (reflected)
    std::string controller;           // content name, loaded on first use ("Weapons/Gun")
    float speed = 1;                  // multiplies every state's speed
    bool unscaledTime = false;        // real time instead of game time
    bool keepStateOnDisable = false;

    std::function<void(const AnimationEvent&)> onEvent;  // besides the message to the object

    static void Reflect(TypeBuilder<Animator>& t);

    // Uses a controller built in code (linked here when it is not yet).
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController() const;

    // ---- parameters: an unknown name or a wrong type is logged once and ignored
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Jumps to a state now, ending any transition. Without a normalized time, a state
    // that is already current keeps playing and another one starts from its beginning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = kKeepTime);
    // Starts a transition to a state as a transition with that duration would.
    void CrossFade(std::string_view stateName, float duration, int layer = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;  // empty when not in transition
    bool IsInTransition(int layer = 0) const;

    // One step of `deltaTime` seconds (the AnimSystem calls this each frame).
    void Advance(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        double time = 0;     // seconds into the state; runs on past the length
        double prevNormalized = 0;
        bool started = false;  // has taken its first step (events at time 0 fire on it)
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    bool EnsureController() const;
    void ResetToDefaults() const;
    int Parameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    bool CheckLayer(int layer) const;
    void ReportOnce(const std::string& message) const;
    int StateOrReport(std::string_view stateName) const;  // -1 (reported once) when absent
    void Enter(Playing& p, int state, float normalizedTime) const;
    float StateSpeed(int state) const;
    double Normalized(const Playing& p) const;
    void Step(Playing& p, float deltaTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void EvaluateTransitions();
    void StartTransition(int state, float duration);
    AnimatorStateInfo Info(const Playing& p) const;
    void AddToPose(Playing& p, float weight);

    // Mutable: the getters load the controller on first use like the setters do.
    mutable std::shared_ptr<const AnimatorController> ctrl_;
    mutable std::string loadedName_;
    mutable bool loadTried_ = false;
    mutable std::vector<Value> values_;
    mutable std::vector<PoseMixer::Binding> bindings_;  // per state
    mutable Playing current_, next_;
    mutable bool inTransition_ = false;
    mutable float transitionElapsed_ = 0, transitionDuration_ = 0;
    mutable bool resetOnEnable_ = false;
    mutable std::vector<std::string> reported_;
    PoseMixer mixer_;
    std::vector<const AnimationEvent*> events_;  // reached this step, delivered after the pose
};

}  // namespace eng
