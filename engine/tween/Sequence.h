#pragma once
// Sequence: a timeline of tweens and callbacks played by one clock.
//
//   Sequence::Create()
//       .Append(tw::Scale(panel, 1.1f, 0.15f))
//       .Join(Tween::Float(getAlpha, setAlpha, 1.0f, 0.15f))
//       .Append(tw::Scale(panel, 1.0f, 0.1f))
//       .AppendCallback([] { ... });
//
// Putting a tween into a sequence takes it out of free play: the sequence decides when
// it runs, and the tween's own update type (game/real time) and pause state are
// ignored. Configure a tween (duration, delay, loops) before you add it, since its
// length fixes the slots of everything appended after it; build the whole sequence in
// the frame you create it. A nested tween with endless loops plays once.
//
// Loops: Restart rewinds every child to its start value; Yoyo plays odd loops
// backwards (children's values only — callbacks fire when passed forwards);
// Incremental is played as Restart. A frame that jumps across several loops plays the
// children's callbacks of the loop it leaves and the loop it lands in.
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;  // an empty handle
    static Sequence Create();

    Sequence& Append(const Tween& tween);               // after everything so far
    Sequence& Join(const Tween& tween);                 // with the last appended/inserted one
    Sequence& Insert(float time, const Tween& tween);   // at an absolute time
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);

private:
    friend class Tween;
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : TweenControl(std::move(core)) {}
};

}  // namespace eng
