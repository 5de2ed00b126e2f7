/*
 * Moves an object along straight legs at constant speed, keeping one index, target_, as its place
 * on the route. Start hands over to Restart, which projects the object onto each leg and aims for
 * the far end of the closest. Update then spends the frame's travel towards that point, advancing
 * target_ as points are reached, and writes the pose at the end. Both read the route through Count
 * and PointAt, so marker objects and fixed points behave alike.
 */
#include "engine/nav/WaypointFollower.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"

namespace eng {

void WaypointFollower::Reflect(TypeBuilder<WaypointFollower>& t) {
    t.Field("waypoints", &WaypointFollower::waypoints);
    t.Field("points", &WaypointFollower::points);
    t.Field("speed", &WaypointFollower::speed);
    t.Field("turnSmoothing", &WaypointFollower::turnSmoothing);
    t.Field("loop", &WaypointFollower::loop);
}

int WaypointFollower::Count() const {
    return static_cast<int>(waypoints.empty() ? points.size() : waypoints.size());
}

// False for a waypoint whose object is gone: it is skipped, not driven to.
bool WaypointFollower::PointAt(int i, Vector3& out) const {
    if (waypoints.empty()) {
        out = points[static_cast<size_t>(i)];
        return true;
    }
    Transform* t = waypoints[static_cast<size_t>(i)].get();
    if (!t) return false;
    out = t->position();
    return true;
}

void WaypointFollower::Start() { Restart(); }

void WaypointFollower::Restart() {
    stopped_ = paused_ = finished_ = false;
    target_ = 0;
    const int n = Count();
    if (n < 2) return;
    // Nearest leg (a -> b); the follower heads for b.
    const Vector3 p = transform()->position();
    float best = INFINITY;
    const int legs = loop ? n : n - 1;
    for (int i = 0; i < legs; ++i) {
        Vector3 a, b;
        if (!PointAt(i, a) || !PointAt((i + 1) % n, b)) continue;
        Vector3 ab = b - a;
        float len2 = ab.sqrMagnitude();
        // Projects p on the leg, clamped to its ends; a zero-length leg uses its start. From
        // (0,0,0) to (10,0,0) with p = (4,0,1), t is 0.4 and d is 1.
        float t = len2 > 1e-8f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
        float d = (a + ab * t - p).sqrMagnitude();
        if (d < best) {
            best = d;
            target_ = (i + 1) % n;
        }
    }
}

void WaypointFollower::Update() {
    const int n = Count();
    const float dt = Time::deltaTime();
    if (paused_ || stopped_ || finished_ || n == 0 || !(dt > 0.0f) || !(speed > 0.0f)) return;
    // The lists are public and may have shrunk since the last frame.
    if (target_ >= n) target_ = 0;
    Transform* tr = transform();
    Vector3 pos = tr->position();
    Vector3 heading{};
    // Spend the frame's travel over as many legs as it covers, so speed holds at corners.
    float travel = speed * dt;
    // At most n steps a frame, so a route whose points coincide or are all gone cannot loop
    // forever.
    for (int guard = 0; guard < n && travel > 0.0f; ++guard) {
        Vector3 goal;
        if (!PointAt(target_, goal)) {
            target_ = (target_ + 1) % n;
            continue;
        }
        Vector3 to = goal - pos;
        float d = to.magnitude();
        if (d > 1e-6f) heading = to / d;
        if (d > travel) {
            pos += to / d * travel;
            travel = 0.0f;
            break;
        }
        pos = goal;
        travel -= d;
        if (target_ == 0) ++laps_;
        if (target_ == n - 1 && !loop) {
            finished_ = true;
            break;
        }
        target_ = (target_ + 1) % n;
    }
    tr->SetPosition(pos);
    // heading is either zero or unit length, so 0.5 just tells the two apart; without movement the
    // rotation is kept.
    if (heading.sqrMagnitude() > 0.5f) {
        Quaternion want = Quaternion::LookRotation(heading);
        // Exponential easing: the same turn at any frame rate.
        float k = turnSmoothing > 0.0f ? 1.0f - std::exp(-dt / turnSmoothing) : 1.0f;
        tr->SetRotation(Quaternion::Slerp(tr->rotation(), want, k));
    }
}

}  // namespace eng
