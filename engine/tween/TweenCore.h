#pragma once
// Internals of the tween library: the state every tween and sequence shares, and the
// playhead logic. Only engine/tween includes this; game code holds Tween/Sequence
// handles, which see a core through a weak pointer.
//
// A core is owned by the TweenSystem while it plays on its own, or by the sequence it
// was put into. Either owner drops it once it is killed, and every handle reads as
// inactive from then on.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng::detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // ---- settings (written through the handles)
    float delay = 0.0f;
    int loops = 1;  // -1 = endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realTime = false;  // ignored inside a sequence: the sequence's clock counts
    Handle<Object> target;
    bool hasTarget = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // ---- state
    bool killed = false;
    bool paused = false;
    bool started = false;    // the start values have been read
    bool complete = false;   // every loop has played
    TweenCore* parent = nullptr;  // the sequence that owns this core, if any
    double elapsed = 0.0;    // playhead: seconds since the tween began, delay included
    int completedLoops = 0;

    // Length of one loop.
    virtual double LoopDuration() const = 0;
    // Delay plus every loop; +infinity when endless.
    double TotalDuration() const;

    // One frame of play on its own clock; completing kills it (a finished tween is gone).
    void Advance(double dt);
    // Moves the playhead to `to` and applies the value there. Callbacks fire only when
    // `fire` and the playhead moved forward. False once the core is dead.
    bool Goto(double to, bool fire);
    // Jumps to the end (of the current loop when endless) with callbacks, then dies.
    void Kill(bool completeFirst);

    // A tween whose target object is gone stops silently: no setter, no callback.
    bool TargetAlive() const { return !hasTarget || target.get() != nullptr; }

protected:
    // Reads the start values (once, when the playhead first leaves the delay).
    virtual void Startup() {}
    // Applies loop `loop` at `local` seconds into it. False when the core died doing it.
    virtual bool Apply(int loop, double local, bool fire) = 0;

    // Eased progress of loop `loop` at `local`; yo-yo loops play odd loops backwards.
    float Progress(int loop, double local) const;
};

// A value tween over a getter/setter pair.
template <class T>
class ValueCore final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T from{}, to{};
    double duration = 0.0;

    double LoopDuration() const override { return duration; }

protected:
    void Startup() override {
        if (getter) from = getter();
    }
    bool Apply(int loop, double local, bool /*fire*/) override;
};

// Instantiated in TweenCore.cpp for the value types the constructors offer.
extern template class ValueCore<float>;
extern template class ValueCore<Vector2>;
extern template class ValueCore<Vector3>;
extern template class ValueCore<Color>;

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        std::function<void()> callback;
        bool fired = false;  // the callback ran in this pass
    };
    std::vector<Item> items;
    double duration = 0.0;
    double lastStart = 0.0;  // where Join puts the next tween

    double LoopDuration() const override { return duration; }

    // Takes `tween` out of free play and schedules it at `start`. False (with a log
    // line) when it cannot be nested: gone, already nested, or this sequence itself.
    bool Adopt(const std::shared_ptr<TweenCore>& tween, double start);

protected:
    bool Apply(int loop, double local, bool fire) override;

private:
    // Plays the children from sequence time `from` to `to`, in either direction.
    bool Sweep(double from, double to, bool fire);
    double Map(int loop, double local) const;

    int lastLoop_ = 0;
    double lastTime_ = 0.0;
};

}  // namespace eng::detail
