#pragma once
// A traffic vehicle on a waypoint route (its WaypointFollower). Its trigger volume ahead
// stops it while a taxi, a car, a pedestrian or the player stands in it, and it drives on
// once the last of them has left. A gang car is a mission target instead: reaching the
// volume tagged "GangsSpot" advances the mission, and it leaves the map views; it drives on.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/nav/WaypointFollower.h"
#include "engine/render/MapMarker.h"

class TrafficController : public eng::Component {
public:
    bool isGangCar = false;
    bool ismoving = true;

    // What stops traffic: a collider tagged "Taxi", "car", "passenger" or "Player" (the
    // tag of its body's object), never another vehicle's trigger volume.
    static bool StopsTraffic(const eng::Collider* other);
    // The colliders in front of the vehicle now.
    int blockers() const { return blockers_; }

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerStay(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

    static void Reflect(eng::TypeBuilder<TrafficController>& t);

protected:
    void Start() override;

private:
    bool Blocks(const eng::Collider* other) const;
    void Hold();

    eng::Handle<eng::WaypointFollower> nmove;
    eng::Handle<eng::MapMarker> marker_;
    int blockers_ = 0;
};
