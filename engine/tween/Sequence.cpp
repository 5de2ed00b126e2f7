#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace detail {

namespace {
constexpr double kEps = 1e-6;
}

bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween, double start) {
    if (!tween || tween->killed) {
        Log::Line("Sequence: a tween that is already gone was not added");
        return false;
    }
    if (tween->parent) {
        Log::Line("Sequence: a tween that is already in a sequence was not added");
        return false;
    }
    for (TweenCore* p = this; p; p = p->parent)
        if (p == tween.get()) {
            Log::Line("Sequence: a sequence cannot contain itself");
            return false;
        }
    if (tween->loops < 0) {
        Log::Line("Sequence: a nested tween with endless loops plays once");
        tween->loops = 1;
    }
    tween->parent = this;  // the TweenSystem drops it from free play on its next Update
    start = std::max(0.0, start);
    items.push_back(Item{start, tween, nullptr, false});
    lastStart = start;
    duration = std::max(duration, start + tween->TotalDuration());
    return true;
}

double SequenceCore::Map(int loop, double local) const {
    if (duration <= 0.0) return 0.0;
    if (ease == Ease::Linear) {
        // Kept in double: a float round trip through the ease would put children a hair
        // past their slot (0.25 s reads back as 0.2500000075 s).
        const double t = std::clamp(local, 0.0, duration);
        return loopType == LoopType::Yoyo && (loop & 1) ? duration - t : t;
    }
    // Back and Elastic overshoot; a sequence has nothing before 0 or after its end.
    return std::clamp(static_cast<double>(Progress(loop, local)) * duration, 0.0, duration);
}

bool SequenceCore::Apply(int loop, double local, bool fire) {
    const double s = Map(loop, local);
    if (loop != lastLoop_) {
        if (loop > lastLoop_) {
            // Finish the loop being left, then start the new one where its clock begins.
            const double end = Map(lastLoop_, duration);
            if (!Sweep(lastTime_, end, fire)) return false;
            lastTime_ = end;
            if (loopType != LoopType::Yoyo) {
                if (!Sweep(lastTime_, 0.0, false)) return false;
                lastTime_ = 0.0;
            }
        } else {
            // Played backwards across a loop (by a parent yo-yo): rebuild from the start.
            if (!Sweep(lastTime_, 0.0, false)) return false;
            lastTime_ = 0.0;
        }
        lastLoop_ = loop;
    }
    if (!Sweep(lastTime_, s, fire)) return false;
    lastTime_ = s;
    return !killed;
}

bool SequenceCore::Sweep(double from, double to, bool fire) {
    // Children are walked by index with a copy of each entry, because a callback may add
    // to this sequence or kill it while we are inside.
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].tween) {
                std::shared_ptr<TweenCore> t = items[i].tween;
                const double start = items[i].start;
                if (to < start || t->killed) continue;
                t->Goto(std::min(to - start, t->TotalDuration()), fire);
            } else if (!items[i].fired && items[i].start <= to + kEps) {
                items[i].fired = true;
                if (fire && items[i].callback) {
                    auto fn = items[i].callback;
                    fn();
                }
            }
            if (killed) return false;
        }
    } else {
        for (size_t i = items.size(); i-- > 0;) {
            if (items[i].tween) {
                std::shared_ptr<TweenCore> t = items[i].tween;
                if (!t->started || t->killed) continue;
                t->Goto(std::clamp(to - items[i].start, 0.0, t->TotalDuration()), false);
            } else if (items[i].start >= to - kEps) {
                items[i].fired = false;  // passed again forwards, it fires again
            }
            if (killed) return false;
        }
    }
    return true;
}

}  // namespace detail

// ---- handle ------------------------------------------------------------------------------

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    std::weak_ptr<detail::TweenCore> handle = core;
    TweenSystem::Get().Add(std::move(core));
    return Sequence(handle);
}

namespace {

detail::SequenceCore* SequenceOf(const std::weak_ptr<detail::TweenCore>& weak, std::shared_ptr<detail::TweenCore>& keep) {
    keep = weak.lock();
    // Sequence handles are only ever made from sequence cores.
    return keep && !keep->killed ? static_cast<detail::SequenceCore*>(keep.get()) : nullptr;
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    std::shared_ptr<detail::TweenCore> keep;
    if (auto* s = SequenceOf(core_, keep)) s->Adopt(tween.core_.lock(), s->duration);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    std::shared_ptr<detail::TweenCore> keep;
    if (auto* s = SequenceOf(core_, keep)) s->Adopt(tween.core_.lock(), s->lastStart);
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& tween) {
    std::shared_ptr<detail::TweenCore> keep;
    if (auto* s = SequenceOf(core_, keep)) s->Adopt(tween.core_.lock(), time);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    std::shared_ptr<detail::TweenCore> keep;
    if (auto* s = SequenceOf(core_, keep)) s->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    std::shared_ptr<detail::TweenCore> keep;
    if (auto* s = SequenceOf(core_, keep)) s->items.push_back({s->duration, nullptr, std::move(fn), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    std::shared_ptr<detail::TweenCore> keep;
    if (auto* s = SequenceOf(core_, keep)) {
        double t = std::max(0.0f, time);
        s->items.push_back({t, nullptr, std::move(fn), false});
        s->duration = std::max(s->duration, t);
    }
    return *this;
}

}  // namespace eng
