#pragma once
// AnimSystem: advances every enabled Animator and Animation once a frame, in the
// systems' Update phase (after components' Update and the routines), by Time::deltaTime
// (or the unscaled step for players that ask for it). Time scale 0 freezes them.
// Players join when enabled and leave when disabled; Get() registers the system with the
// Runtime the first time it is used.
#include "engine/core/ComponentList.h"
#include "engine/core/Runtime.h"

namespace eng {

class Animation;
class Animator;

class AnimSystem : public System {
public:
    static AnimSystem& Get();

    // Its slot follows tweens (which may move holders the clips sit under).
    void Update() override;
    void OnReset() override;

    void Add(Animation* animation);
    void Add(Animator* animator);
    void Remove(Animation* animation);
    void Remove(Animator* animator);
    size_t playerCount() const;

private:
    AnimSystem() = default;

    ComponentList<Animator> animators_;
    ComponentList<Animation> animations_;
};

}  // namespace eng
