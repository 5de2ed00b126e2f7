/*
 * Gives callers their handles to tweens and sequences: static constructors build a value core and
 * hand it to the TweenSystem, and chained setters write settings into that core. A handle holds
 * only a weak pointer, so each control locks it first and does nothing, or returns a neutral
 * value, once the core is gone. Nothing is played by the setters themselves; the core reads the
 * settings when its playhead moves.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

// ---- shared controls ---------------------------------------------------------------------
// Every setter tolerates a dead handle: the core is gone and the call does nothing.

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease) {
    // Read afresh at every step, so changing the ease mid-play makes the value jump to the new
    // curve.
    if (auto c = core_.lock()) c->ease = ease;
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
    // Fixed once started: the core subtracts the delay from its playhead to find the loop, so a
    // later change would shift the position.
    if (auto c = core_.lock(); c && !c->started) c->delay = std::max(0.0f, seconds);
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int count, LoopType type) {
    if (auto c = core_.lock()) {
        // Any negative count becomes -1, the endless mark, and 0 becomes 1.
        c->loops = count < 0 ? -1 : std::max(1, count);
        c->loopType = type;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(bool independentOfTimeScale) {
    if (auto c = core_.lock()) c->realTime = independentOfTimeScale;
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::SetTarget(Handle<Object> target) {
    if (auto c = core_.lock()) {
        c->target = target;
        // Kept apart from the handle so the core can tell "never had a target" from "target
        // destroyed"; only the latter stops it.
        c->hasTarget = target.id().index != 0;
    }
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::OnStart(std::function<void()> fn) {
    // Replaces an earlier callback; set after the start, it never fires.
    if (auto c = core_.lock()) c->onStart = std::move(fn);
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onUpdate = std::move(fn);
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::OnStepComplete(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onStepComplete = std::move(fn);
    return static_cast<Self&>(*this);
}

template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onComplete = std::move(fn);
    return static_cast<Self&>(*this);
}

// With complete set, a tween still in its delay reads its start value and fires OnStart on the way
// to the end.
template <class Self>
void TweenControl<Self>::Kill(bool complete) {
    // Keep the core alive through its own callbacks even if the owner drops it meanwhile.
    if (auto c = core_.lock()) c->Kill(complete);
}

template <class Self>
void TweenControl<Self>::Pause() {
    if (auto c = core_.lock()) c->paused = true;
}

template <class Self>
void TweenControl<Self>::Play() {
    // Resumes from the held playhead, without rewinding.
    if (auto c = core_.lock()) c->paused = false;
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
    auto c = core_.lock();
    // A killed core can linger until its owner drops it, so a successful lock alone doesn't mean
    // active.
    return c && !c->killed;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
    auto c = core_.lock();
    return c && !c->killed && !c->paused;
}

template <class Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
    auto c = core_.lock();
    if (!c) return 0.0f;
    // With delay 0.5, loop length 1 and 3 loops: 3.5 in full, 1 for one loop.
    return static_cast<float>(includeLoops ? c->TotalDuration() : c->LoopDuration());
}

template <class Self>
int TweenControl<Self>::CompletedLoops() const {
    auto c = core_.lock();
    return c ? c->completedLoops : 0;
}

// The header declares these extern, so the member bodies above are instantiated here.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

// ---- constructors ------------------------------------------------------------------------

Tween::Tween(const Sequence& sequence) : TweenControl(sequence.core_) {}

namespace {

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T to, float duration) {
    auto core = std::make_shared<detail::ValueCore<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->to = to;
    core->duration = std::max(0.0f, duration);
    // Taken before the move below empties the pointer; the system then holds the owning reference.
    std::weak_ptr<detail::TweenCore> handle = core;
    TweenSystem::Get().Add(std::move(core));
    return Tween(handle);
}

}  // namespace

Tween Tween::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Make<float>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return Make<float>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to, float duration) {
    return Make<Vector2>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to, float duration) {
    return Make<Vector3>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return Make<Color>(std::move(getter), std::move(setter), to, duration);
}

Tween Tween::Delay(float seconds) {
    // The wait is the loop length, not the delay, so OnStart fires at the first step, and Delay(2)
    // with 3 loops fires OnStepComplete at 2, 4 and 6 seconds. The core skips the null getter and
    // setter.
    return Make<float>(nullptr, nullptr, 0.0f, seconds).SetEase(Ease::Linear);
}

}  // namespace eng
