#pragma once
// A civilian or hostage figure. At start it takes its pose from its flags (the first true
// movement flag wins: walk, run, chat, sit; a hostage also plays the hostage pose) and
// makes the rigid bodies of its body parts kinematic, so the animation keeps posing them.
// A shot that lands on it (weapons route hits on the civilians' layer here) kills it and
// fails the mission with "You hit the civilians". Every hit fails it again: the lose
// panel is scheduled once per call.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/nav/WaypointFollower.h"
#include "engine/physics/Rigidbody.h"

class CiviliansController : public eng::Component {
public:
    static constexpr int kLayer = 22;  // the physics layer of civilians' colliders
    static constexpr const char* kHitReason = "You hit the civilians";

    bool hostage = false;
    bool isWalkable = false;
    bool isRunable = false;
    bool isChating = false;
    bool isSit = false;
    eng::Handle<eng::Animator> anim;  // the figure's animator (its own object's, when it has one)

    // Death and mission failure.
    void ApplyDamage();

    static void Reflect(eng::TypeBuilder<CiviliansController>& t);

protected:
    void Start() override;

private:
    std::vector<eng::Handle<eng::Rigidbody>> rigidbodies;
    eng::Handle<eng::WaypointFollower> pathFollower_;  // walking figures follow a route
};
