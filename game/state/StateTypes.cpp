/*
 * Publishes the shared game state under dotted text names, once per process. The values in
 * Constants are plain statics, so their addresses are passed; the BrawnManager entries are lambdas
 * that fetch the instance and ask it when they run.
 */
#include "game/state/StateTypes.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Globals.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"

void RegisterStateTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<Constants>();
    using eng::Globals;
    Globals::Register("Constants.level", &Constants::level);
    Globals::Register("Constants.totalTargetPositionsInLevel", &Constants::totalTargetPositionsInLevel);
    Globals::Register("Constants.activeCounter", &Constants::activeCounter);
    Globals::Register("Constants.killCounter", &Constants::killCounter);
    Globals::Register("Constants.totalEnemyInWave", &Constants::totalEnemyInWave);
    Globals::Register("Constants.killCounterinWave", &Constants::killCounterinWave);
    Globals::Register("Constants.selectedCharacter", &Constants::selectedCharacter);
    Globals::Register("Constants.selectedWeapon", &Constants::selectedWeapon);
    Globals::Register("BrawnManager.tempLevelId", [] { return eng::Json(BrawnManager::Instance().tempLevelId); });
    // Going through the getter matters: a lookup made before anything else has read the coins
    // loads them from the preference store instead of showing the cache's marker.
    Globals::Register("BrawnManager.Coins", [] { return eng::Json(BrawnManager::Instance().Coins()); });
    Globals::Register("BrawnManager.Brawns", [] { return eng::Json(BrawnManager::Instance().Brawns()); });
    Globals::Register("BrawnManager.Levels", [] { return eng::Json(BrawnManager::Instance().Levels()); });
}
