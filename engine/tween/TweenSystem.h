#pragma once
// TweenSystem: owns the tweens that play on their own and advances them in the frame's
// system Update phase (after routines, before LateUpdate). It registers itself with the
// Runtime the first time a tween is made, and drops every tween on Runtime::Reset.
//
// The frame walks a snapshot of the list, so callbacks may create or kill tweens: a
// tween made during the walk first plays next frame, one killed during it is skipped.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace eng {

namespace detail { class TweenCore; }

class TweenSystem final : public System {
public:
    static TweenSystem& Get();

    void Update() override;
    void OnReset() override;

    // Takes ownership of a new core; it plays from the next Update phase.
    void Add(std::shared_ptr<detail::TweenCore> core);
    // Kills the free-playing tweens and sequences whose target is `target`.
    int Kill(ObjectId target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectId target) const;
    // Free-playing tweens and sequences that are still alive.
    size_t ActiveCount() const;

private:
    TweenSystem() = default;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    std::vector<std::shared_ptr<detail::TweenCore>> snapshot_;  // reused each frame: no idle allocation
};

}  // namespace eng
