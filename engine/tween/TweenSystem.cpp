#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

namespace eng {

TweenSystem& TweenSystem::Get() {
    // Never destroyed: components may kill tweens from OnDestroy while the process exits.
    static TweenSystem* system = [] {
        auto* s = new TweenSystem();
        Runtime::Get().Install(SystemSlot::Tweens, s);
        return s;
    }();
    return *system;
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> core) { tweens_.push_back(std::move(core)); }

void TweenSystem::Update() {
    const double game = Time::deltaTime();
    const double real = Time::unscaledDeltaTime();
    snapshot_.assign(tweens_.begin(), tweens_.end());
    for (auto& c : snapshot_) {
        if (c->killed || c->parent) continue;
        // A paused tween still notices its target going away, so it does not linger.
        if (!c->TargetAlive()) {
            c->killed = true;
            continue;
        }
        if (c->paused) continue;
        c->Advance(c->realTime ? real : game);
    }
    snapshot_.clear();
    // Nested cores now belong to their sequence; dead ones go, and their handles expire.
    std::erase_if(tweens_, [](const auto& c) { return c->killed || c->parent; });
}

void TweenSystem::OnReset() {
    for (auto& c : tweens_) c->killed = true;
    tweens_.clear();
}

int TweenSystem::Kill(ObjectId target, bool complete) {
    // Collected first: completing a tween runs callbacks that may add or kill others.
    std::vector<std::shared_ptr<detail::TweenCore>> hit;
    for (auto& c : tweens_)
        if (!c->killed && !c->parent && c->hasTarget && c->target.id() == target) hit.push_back(c);
    for (auto& c : hit) c->Kill(complete);
    return static_cast<int>(hit.size());
}

int TweenSystem::KillAll(bool complete) {
    std::vector<std::shared_ptr<detail::TweenCore>> hit;
    for (auto& c : tweens_)
        if (!c->killed && !c->parent) hit.push_back(c);
    for (auto& c : hit) c->Kill(complete);
    return static_cast<int>(hit.size());
}

bool TweenSystem::IsTweening(ObjectId target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& c) {
        return !c->killed && !c->parent && c->hasTarget && c->target.id() == target;
    });
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const auto& c) { return !c->killed && !c->parent; }));
}

// ---- Tweens ------------------------------------------------------------------------------

int Tweens::Kill(Handle<Object> target, bool complete) {
    if (target.id().index == 0) return 0;
    return TweenSystem::Get().Kill(target.id(), complete);
}

int Tweens::KillAll(bool complete) { return TweenSystem::Get().KillAll(complete); }

bool Tweens::IsTweening(Handle<Object> target) {
    return target.id().index != 0 && TweenSystem::Get().IsTweening(target.id());
}

size_t Tweens::ActiveCount() { return TweenSystem::Get().ActiveCount(); }

}  // namespace eng
