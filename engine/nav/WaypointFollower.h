#pragma once
// WaypointFollower: drives its object round a loop of points at a steady speed, in game
// time (traffic cars, patrols that need no nav mesh).
//
// The route is `waypoints` (objects, read every frame so moving markers are followed) or,
// when that list is empty, the fixed `points`. The object moves along the straight legs
// and its heading eases towards the direction of travel, so corners read as turns.
// On Start it joins the route at the leg nearest to it.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

class WaypointFollower : public Component {
public:
    WaypointFollower() { SetPhases(Phase::Update); }
    std::vector<Handle<Transform>> waypoints;
    std::vector<Vector3> points;
    float speed = 8.0f;          // m/s along the route
    float turnSmoothing = 0.25f; // seconds for the heading to catch up; 0 turns at once
    bool loop = true;            // false: stop at the last point

    static void Reflect(TypeBuilder<WaypointFollower>& t);

    // Holds the object where it is until Resume.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; stopped_ = false; }
    bool isPaused() const { return paused_; }
    // Leaves the route: no more movement until Restart (Resume also carries on).
    void Stop() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // Joins the route again at the leg nearest the object.
    void Restart();

    int targetIndex() const { return target_; }  // the point being driven to
    int laps() const { return laps_; }           // times the first point was reached
    bool isFinished() const { return finished_; }

protected:
    void Start() override;
    void Update() override;

private:
    int Count() const;
    bool PointAt(int i, Vector3& out) const;

    int target_ = 0;
    int laps_ = 0;
    bool paused_ = false;
    bool stopped_ = false;
    bool finished_ = false;
};

}  // namespace eng
