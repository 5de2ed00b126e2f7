/*
 * Pauses and resumes a vehicle's waypoint follower from the events of its trigger volume. Enter
 * counts a blocking collider and holds the vehicle, Stay repeats the hold, and Exit counts down
 * and resumes at zero. A gang car skips the blocking logic and only reacts to its target spot.
 */
#include "game/mission/TrafficController.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "game/mission/LevelController.h"
#include "game/mission/TriggerOwner.h"

using namespace eng;

void TrafficController::Reflect(TypeBuilder<TrafficController>& t) {
    t.Field("isGangCar", &TrafficController::isGangCar);
    t.Field("ismoving", &TrafficController::ismoving);
}

void TrafficController::Start() {
    nmove = GetComponent<WaypointFollower>();
    marker_ = GetComponent<MapMarker>();
}

bool TrafficController::StopsTraffic(const Collider* other) {
    // The null test comes first, so TriggerOwner has a collider to work from and `who` can be used
    // directly.
    if (!other || other->isTrigger()) return false;
    const GameObject* who = TriggerOwner(other);
    return who->CompareTag("Taxi") || who->CompareTag("car") || who->CompareTag("passenger") ||
           who->CompareTag("Player");
}

// The vehicle's own body never stops it.
bool TrafficController::Blocks(const Collider* other) const {
    return !isGangCar && StopsTraffic(other) && TriggerOwner(other) != gameObject();
}

void TrafficController::Hold() {
    if (nmove) nmove->Pause();
    ismoving = false;
}

void TrafficController::OnTriggerEnter(Collider* other) {
    if (isGangCar) {
        GameObject* spot = TriggerOwner(other);
        if (!spot || !spot->CompareTag("GangsSpot")) return;
        Log::Line("gang car");
        if (LevelController::instance) LevelController::instance->ActiveNextTarget(false);
        if (marker_) marker_->Remove();
        // Only the flag changes; the follower is not paused, so the car drives on.
        ismoving = false;
        return;
    }
    if (!Blocks(other)) return;
    ++blockers_;
    Log::Line(TriggerOwner(other)->name);
    Hold();
}

void TrafficController::OnTriggerStay(Collider* other) {
    if (Blocks(other)) Hold();
}

// Counted, so a car held by two pedestrians waits for the second as well.
void TrafficController::OnTriggerExit(Collider* other) {
    // An exit without a counted enter is ignored, which keeps the count from going below zero.
    // Colliders are counted, not bodies, so a body with two colliders in the volume must take both
    // out.
    if (!Blocks(other) || blockers_ == 0) return;
    if (--blockers_ > 0) return;
    if (nmove) nmove->Resume();
    ismoving = true;
}
