/*
 * Carries out the choices on the outcome and pause panels. Each action first sets the time scale
 * back to 1; Next and Restart then spend a brawn and load "LoadScene", while Home is free and
 * loads "Menu". If no brawn is left, the mission index and the current scene stay as they are.
 */
#include "game/mission/OutcomeActions.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/bridge/AdShow.h"
#include "game/menu/BrawnPanel.h"
#include "game/mission/LevelController.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace OutcomeActions {
namespace {
// One brawn per play; without one the brawn offer opens over the panel, which stays.
bool SpendBrawn() {
    BrawnManager& b = BrawnManager::Instance();
    if (b.Brawns() < 1) {
        UIManager::Instance().ShowPanel<BrawnPanel>();
        return false;
    }
    b.SetBrawns(b.Brawns() - 1);
    return true;
}
}  // namespace

NextLevel Advance(int levelIndex, int levelId, int missionsInScene) {
    // The two numbers move together, index from 0 and id from 1. With ten missions, (4, 5) becomes
    // (5, 6), while (9, 10) would give index 10 and wraps to (0, 1).
    NextLevel next{levelIndex + 1, levelId + 1};
    if (next.levelIndex < 0 || next.levelIndex >= missionsInScene) next = {0, 1};
    return next;
}

void Next() {
    Time::SetTimeScale(1.0f);
    if (!SpendBrawn()) return;
    BrawnManager& b = BrawnManager::Instance();
    int missions = LevelController::instance ? static_cast<int>(LevelController::instance->levels.size())
                                             : LevelController::kMissions;
    NextLevel next = Advance(Constants::level, b.tempLevelId, missions);
    if (next.levelIndex != Constants::level + 1) Log::Line("Next: past the last mission, back to mission 1");
    // Both are stored before the scene loads, since the new LevelController reads Constants::level
    // in Start.
    Constants::level = next.levelIndex;
    b.tempLevelId = next.levelId;
    SceneManager::LoadScene("LoadScene");
    AdShow::AdInGame();
}

void Restart() {
    Time::SetTimeScale(1.0f);
    if (!SpendBrawn()) return;
    SceneManager::LoadScene("LoadScene");
    AdShow::AdInGame();
}

void Home() {
    Time::SetTimeScale(1.0f);
    SceneManager::LoadScene("Menu");
    AdShow::AdHome();
}
}  // namespace OutcomeActions
