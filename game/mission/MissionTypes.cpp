/*
 * Hands the mission layer's component classes to the engine's type registry, with one Register
 * call per class. A function-local flag makes the list run a single time, so several start-up
 * paths may call the function without registering a class twice.
 */
#include "game/mission/MissionTypes.h"

#include "engine/content/Reflect.h"
#include "game/mission/CiviliansController.h"
#include "game/mission/GamePanel.h"
#include "game/mission/GameUIController.h"
#include "game/mission/HazardVolumes.h"
#include "game/mission/LevelController.h"
#include "game/mission/LostPanel.h"
#include "game/mission/MissionLighting.h"
#include "game/mission/PausePanel.h"
#include "game/mission/PlaceholderEnemy.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/PlayerController.h"
#include "game/mission/TrafficController.h"
#include "game/mission/WinPanel.h"

void RegisterMissionTypes() {
    static bool done = false;
    if (done) return;
    // Raised before the calls below, so a call arriving while they run returns at once. A new
    // component of this layer needs its own Register line here.
    done = true;
    eng::Types::Register<LevelController>();
    eng::Types::Register<GameUIController>();
    eng::Types::Register<GamePanel>();
    eng::Types::Register<WinPanel>();
    eng::Types::Register<LostPanel>();
    eng::Types::Register<PausePanel>();
    eng::Types::Register<PlayerController>();
    eng::Types::Register<PlayerControl>();
    eng::Types::Register<PlaceholderEnemy>();
    eng::Types::Register<CiviliansController>();
    eng::Types::Register<GameOverTrigger>();
    eng::Types::Register<InstantDeathCollider>();
    eng::Types::Register<DamageZone>();
    eng::Types::Register<TrafficController>();
    eng::Types::Register<MissionLighting>();
}
