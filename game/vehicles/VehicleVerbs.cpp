#include "game/vehicles/VehicleVerbs.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/host/ScenarioRunner.h"
#include "game/mission/PlayerController.h"
#include "game/vehicles/Motorbike.h"

using namespace eng;

namespace {
constexpr float kClear = 0.6f;  // nearer than this across the ground, the rider stands in the bike

std::string Beside(float distance) {
    PlayerController* rig = PlayerController::instance;
    if (!rig) return "no rig controller in the scene";
    if (!rig->isShootingMode) return "the rider is still on the motorbike";
    GameObject* bike = rig->chosenBike();
    Motorbike* drive = bike ? bike->GetComponent<Motorbike>() : nullptr;
    GameObject* parked = drive ? drive->parked.get() : nullptr;
    if (!parked || !parked->activeInHierarchy()) return "no motorbike parked in the street";
    GameObject* rider = rig->fpsPlayer.get();
    if (!rider) return "no rider";
    Vector3 gap = rider->transform()->position() - parked->transform()->position();
    // Height is dropped, so the distance is the one across the ground: a gap of (3, 1, 4) counts
    // as 5.
    gap.y = 0.0f;
    float up = Vector3::Dot(parked->transform()->up(), Vector3::up());
    char found[160];
    std::snprintf(found, sizeof found, "rider %.2f from the bike across the ground, bike upright %.2f",
                  gap.magnitude(), up);
    if (gap.magnitude() > distance || gap.magnitude() < kClear || up < 0.95f) return found;
    return "";
}
}  // namespace

void AddVehicleScenarioVerbs() {
    ScenarioRunner::AddCondition(
        "beside-bike",
        [](const std::vector<std::string>& a) -> std::string {
            float d = 0.0f;
            if (a.size() == 2 && std::sscanf(a[1].c_str(), "%f", &d) == 1 && d > 0.0f) return "";
            return "beside-bike <distance>";
        },
        [](const std::vector<std::string>& a) { return Beside(std::stof(a[1])); });
}
