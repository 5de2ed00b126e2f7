#pragma once
// Tween: a handle to a value animated over time through a setter closure.
//
//   Tween::Float([&] { return group->alpha; }, [&](float a) { group->alpha = a; }, 1.0f, 0.25f)
//       .SetEase(Ease::OutQuad).SetTarget(group).OnComplete([] { ... });
//
// The TweenSystem owns every tween and plays it in the frame's system Update phase, on
// game time (scaled; time scale 0 freezes it) or, after SetUpdate(true), on real time.
// A tween reads its start value from the getter when it starts (after its delay), so a
// tween queued behind another in a sequence starts from wherever the first one left.
//
// Handles are cheap values and stay safe forever: once the tween has completed or been
// killed, every call on its handle does nothing and IsActive() reads false. A tween
// with a target stops silently (no setter call, no callback) once the target object
// is destroyed; the target is checked before every setter call.
//
// Defaults: ease OutQuad (Linear for sequences), one loop, no delay, game time.
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType {
    Restart,      // every loop starts again from the start value
    Yoyo,         // odd loops play backwards
    Incremental,  // every loop carries on by another (to - from)
};

class Tween;
class Sequence;
namespace detail { class TweenCore; }

// The controls tweens and sequences share. Setters return the handle for chaining.
template <class Self>
class TweenControl {
public:
    Self& SetEase(Ease ease);
    Self& SetDelay(float seconds);
    // count = -1 loops forever; 0 is taken as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart);
    // true: real time (Time::unscaledDeltaTime), runs while the game is paused.
    Self& SetUpdate(bool independentOfTimeScale);
    Self& SetTarget(Handle<Object> target);

    Self& OnStart(std::function<void()> fn);         // when the delay has passed
    Self& OnUpdate(std::function<void()> fn);        // after every applied value
    Self& OnStepComplete(std::function<void()> fn);  // at the end of every loop
    Self& OnComplete(std::function<void()> fn);      // once, after the last loop

    // Stops it for good. complete = true first jumps to the end (of the current loop
    // when endless) and fires OnStepComplete/OnComplete. Tweens inside a sequence
    // should be controlled through the sequence.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;   // neither completed nor killed
    bool IsPlaying() const;  // active and not paused
    // Delay plus every loop (or one loop without delay); +infinity when endless.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

protected:
    friend class Tween;
    friend class Sequence;
    TweenControl() = default;
    explicit TweenControl(std::weak_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::weak_ptr<detail::TweenCore> core_;
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;  // an empty handle: inactive, every call a no-op
    Tween(const Sequence& sequence);  // a sequence can be nested like any tween
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}

    // ---- generic constructors; the tween starts playing in this frame's Update phase
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration);
    // Waits `seconds` and then fires its callbacks: a timer that obeys the tween clocks.
    static Tween Delay(float seconds);
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;

}  // namespace eng
