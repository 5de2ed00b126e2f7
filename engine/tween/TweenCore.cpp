#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Math.h"

namespace eng::detail {

namespace {

// Float frame steps summed in a double still miss a loop boundary by a hair; a playhead
// this close to the end counts as at the end.
constexpr double kEps = 1e-6;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

double TweenCore::TotalDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + LoopDuration() * loops;
}

float TweenCore::Progress(int loop, double local) const {
    double d = LoopDuration();
    float p = d > 0.0 ? static_cast<float>(local / d) : 1.0f;
    if (loopType == LoopType::Yoyo && (loop & 1)) p = 1.0f - p;
    return Evaluate(ease, p);
}

void TweenCore::Advance(double dt) {
    if (Goto(elapsed + dt, true) && complete) killed = true;
}

bool TweenCore::Goto(double to, bool fire) {
    if (killed) return false;
    if (!TargetAlive()) { killed = true; return false; }
    if (to < 0.0) to = 0.0;
    if (started && to == elapsed) return true;
    const bool forward = to >= elapsed;
    fire = fire && forward;
    elapsed = to;

    if (to < delay || (!forward && to <= delay)) {
        // Rewound to the start (a sequence restarting): show the start value again.
        if (started) {
            completedLoops = 0;
            complete = false;
            if (!Apply(0, 0.0, false)) return false;
        }
        return true;
    }
    if (!started) {
        started = true;
        Startup();
        if (fire && onStart) {
            onStart();
            if (killed) return false;
        }
    }

    const double d = LoopDuration();
    const double pos = to - delay;
    bool done = false;
    int loop = 0;
    double local = 0.0;
    int loopsDone = 0;
    if (d <= kEps) {
        // Nothing to play: done at once (an endless zero-length tween too, or it would spin).
        done = true;
        local = d;
        loopsDone = std::max(loops, 1);
    } else if (loops >= 0 && pos >= d * loops - kEps) {
        done = true;
        loop = loops - 1;
        local = d;
        loopsDone = loops;
    } else {
        loop = static_cast<int>(std::floor((pos + kEps) / d));
        local = std::max(0.0, pos - loop * d);
        loopsDone = loop;
    }

    if (!Apply(loop, local, fire)) return false;
    if (!fire) {
        completedLoops = loopsDone;
        complete = done;
        return true;
    }
    if (onUpdate) {
        onUpdate();
        if (killed) return false;
    }
    while (completedLoops < loopsDone) {
        ++completedLoops;
        if (onStepComplete) {
            onStepComplete();
            if (killed) return false;
        }
    }
    if (done && !complete) {
        complete = true;
        if (onComplete) onComplete();
    }
    return !killed;
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst && !complete) {
        if (loops < 0) {
            // Endless: finish the loop under way.
            double d = LoopDuration();
            loops = d > kEps ? std::max(0, static_cast<int>(std::floor((elapsed - delay) / d + kEps))) + 1 : 1;
        }
        Goto(TotalDuration(), true);
    }
    killed = true;
}

template <class T>
bool ValueCore<T>::Apply(int loop, double local, bool) {
    // The target is checked right before the setter: a callback earlier in this frame
    // may have destroyed it.
    if (!TargetAlive()) {
        killed = true;
        return false;
    }
    float e = Progress(loop, local);
    if (loopType == LoopType::Incremental) e += static_cast<float>(loop);
    if (setter) setter(Lerp(from, to, e));
    return !killed;
}

template class ValueCore<float>;
template class ValueCore<Vector2>;
template class ValueCore<Vector3>;
template class ValueCore<Color>;

}  // namespace eng::detail
