#pragma once
// Walking the navigation mesh toward a goal with the move stick: a path is asked for
// when the goal moves or every `replanInterval` seconds (never every frame), and the
// stick points at the next corner of it, seen from the view's heading.
#include <vector>

#include "engine/core/Math.h"

class BotNavigate {
public:
    float replanInterval = 0.5f;  // seconds between path requests
    float cornerReached = 0.5f;   // metres from a corner at which the next one is taken

    BotNavigate();

    // The stick (x strafes, y forward) that walks from `from` toward `goal` for a view
    // facing `yaw` degrees; centred within `stopDistance` of the goal or without a path.
    eng::Vector2 Steer(eng::Vector3 from, float yaw, eng::Vector3 goal, float stopDistance, double now);
    // Drops the path (a new mission, another goal far away).
    void Forget();

    const std::vector<eng::Vector3>& corners() const { return corners_; }

private:
    std::vector<eng::Vector3> corners_;
    size_t next_ = 0;
    double replanAt_ = -1.0;
    eng::Vector3 plannedGoal_;
};
