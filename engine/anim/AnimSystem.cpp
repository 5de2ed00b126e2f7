#include "engine/anim/AnimSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace eng {

AnimSystem& AnimSystem::Get() {
    static AnimSystem* system = [] {
        auto* s = new AnimSystem();  // lives as long as the process, like the Runtime
        Runtime::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

namespace {
template <class T>
void AddUnique(std::vector<Handle<T>>& list, T* p) {
    for (auto& h : list)
        if (h.get() == p) return;
    list.emplace_back(p);
}
template <class T>
void Drop(std::vector<Handle<T>>& list, T* p, bool walking) {
    for (auto& h : list)
        if (h.get() == p) h.Reset();
    if (!walking) list.erase(std::remove(list.begin(), list.end(), Handle<T>{}), list.end());
}
}  // namespace

void AnimSystem::Add(Animation* a) { AddUnique(animations_, a); }
void AnimSystem::Add(Animator* a) { AddUnique(animators_, a); }
void AnimSystem::Remove(Animation* a) { Drop(animations_, a, walking_); }
void AnimSystem::Remove(Animator* a) { Drop(animators_, a, walking_); }

size_t AnimSystem::playerCount() const {
    size_t n = 0;
    for (auto& h : animators_) n += h ? 1 : 0;
    for (auto& h : animations_) n += h ? 1 : 0;
    return n;
}

void AnimSystem::Compact() {
    auto dead = [](const auto& h) { return !h; };
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), dead), animators_.end());
    animations_.erase(std::remove_if(animations_.begin(), animations_.end(), dead), animations_.end());
}

void AnimSystem::Update() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    walking_ = true;
    // Index loops: event handlers may enable players (appended, stepped from next frame on
    // the sizes taken here) or disable them (their slots go null).
    for (size_t i = 0, n = animators_.size(); i < n; ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? real : scaled);
    }
    for (size_t i = 0, n = animations_.size(); i < n; ++i) {
        Animation* a = animations_[i].get();
        if (a && a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? real : scaled);
    }
    walking_ = false;
    Compact();
}

void AnimSystem::OnReset() {
    animators_.clear();
    animations_.clear();
}

}  // namespace eng
