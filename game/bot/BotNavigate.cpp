/*
 * Keeps a path of corners with a cursor into it, and turns the direction to the cursor's corner
 * into stick axes for the given yaw. Distances are measured flat, so height does not count.
 */
#include "game/bot/BotNavigate.h"

#include <cmath>

#include "engine/nav/NavSystem.h"

using namespace eng;

namespace {
constexpr size_t kCornerRoom = 256;     // as many corners as a path query gives
constexpr float kGoalMoved = 1.0f;      // metres the goal may move before a new path
Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

BotNavigate::BotNavigate() { corners_.reserve(kCornerRoom); }

void BotNavigate::Forget() {
    corners_.clear();
    next_ = 0;
    replanAt_ = -1.0;
}

Vector2 BotNavigate::Steer(Vector3 from, float yaw, Vector3 goal, float stopDistance, double now) {
    if (Flat(goal - from).magnitude() <= stopDistance) return {};
    if (now >= replanAt_ || Flat(goal - plannedGoal_).magnitude() > kGoalMoved) {
        NavSystem::Get().navMesh().CalculatePath(from, goal, corners_);
        // The first corner is taken as the path's start, so walking aims at the second when there
        // is one.
        next_ = corners_.size() > 1 ? 1 : 0;
        replanAt_ = now + replanInterval;
        plannedGoal_ = goal;
    }
    if (corners_.empty()) return {};
    while (next_ + 1 < corners_.size() && Flat(corners_[next_] - from).magnitude() < cornerReached) ++next_;
    // The loop stops at the last corner, so next_ is in range here.
    Vector3 to = Flat(corners_[next_] - from);
    if (to.magnitude() < 1e-3f) return {};
    to = to.normalized();
    float r = yaw * Mathf::Deg2Rad;
    Vector3 forward{std::sin(r), 0.0f, std::cos(r)};
    // At yaw 90 forward is (1, 0, 0) and right is (0, 0, -1), so a corner toward +x gives the
    // stick (0, 1).
    Vector3 right{std::cos(r), 0.0f, -std::sin(r)};
    return {Vector3::Dot(to, right), Vector3::Dot(to, forward)};
}
