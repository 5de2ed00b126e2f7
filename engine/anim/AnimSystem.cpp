#include "engine/anim/AnimSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace eng {

AnimSystem& AnimSystem::Get() {
    static AnimSystem* system = [] {
        auto* s = new AnimSystem();  // lives as long as the process, like the Runtime
        Runtime::Get().Install(SystemSlot::Animation, s);
        return s;
    }();
    return *system;
}

void AnimSystem::Add(Animation* a) { animations_.Add(a); }
void AnimSystem::Add(Animator* a) { animators_.Add(a); }
void AnimSystem::Remove(Animation* a) { animations_.Remove(a); }
void AnimSystem::Remove(Animator* a) { animators_.Remove(a); }
size_t AnimSystem::playerCount() const { return animators_.size() + animations_.size(); }

void AnimSystem::Update() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // Event handlers may enable players (stepped from the next frame on) or disable them.
    animators_.ForEach([&](Animator* a) {
        if (a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? real : scaled);
    });
    animations_.ForEach([&](Animation* a) {
        if (a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? real : scaled);
    });
}

void AnimSystem::OnReset() {
    animators_.Clear();
    animations_.Clear();
}

}  // namespace eng
