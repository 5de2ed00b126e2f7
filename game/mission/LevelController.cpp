/*
 * Plays a mission as a chain of targets driven by enemy deaths. Start resets the shared counters,
 * takes the number of targets from the mission root and activates the first; from then on
 * CountEnemyDeath calls ActiveNextTarget when a target's last enemy falls, until the counter
 * reaches the total and the HUD is told the mission is complete. The counters are static state in
 * Constants, so they must be zeroed before the first activation or values from the previous
 * mission would carry over.
 */
#include "game/mission/LevelController.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "game/mission/GameUIController.h"
#include "game/state/Constants.h"
#include "game/ui/LanguageManager.h"

using namespace eng;

void LevelController::Reflect(TypeBuilder<LevelController>& t) {
    t.Field("levels", &LevelController::levels).Field("hostagesLevelwise", &LevelController::hostagesLevelwise);
    t.Field("level1", &LevelController::level1).Field("level2", &LevelController::level2);
    t.Field("level3", &LevelController::level3).Field("level4", &LevelController::level4);
    t.Field("level5", &LevelController::level5).Field("level6", &LevelController::level6);
    t.Field("level7", &LevelController::level7).Field("level8", &LevelController::level8);
    t.Field("level9", &LevelController::level9).Field("level10", &LevelController::level10);
    t.Field("level1_cn", &LevelController::level1_cn).Field("level2_cn", &LevelController::level2_cn);
    t.Field("level3_cn", &LevelController::level3_cn).Field("level4_cn", &LevelController::level4_cn);
    t.Field("level5_cn", &LevelController::level5_cn).Field("level6_cn", &LevelController::level6_cn);
    t.Field("level7_cn", &LevelController::level7_cn).Field("level8_cn", &LevelController::level8_cn);
    t.Field("level9_cn", &LevelController::level9_cn).Field("level10_cn", &LevelController::level10_cn);
}

namespace {
// A mission index outside the list gives null, which callers treat as nothing to activate.
GameObject* At(const std::vector<Handle<GameObject>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[index].get();
}
}  // namespace

GameObject* LevelController::MissionRoot() const { return At(levels, Constants::level); }

void LevelController::Start() {
    Log::Line("level num : " + std::to_string(Constants::level));
    instance = this;
    GameObject* root = MissionRoot();
    if (root) root->SetActive(true);
    if (GameObject* hostages = At(hostagesLevelwise, Constants::level)) hostages->SetActive(true);
    else Log::Line("LevelController: no hostages root for level index " + std::to_string(Constants::level));
    Constants::activeCounter = 0;
    Constants::totalTargetPositionsInLevel = 0;
    Constants::killCounter = 0;
    Constants::totalEnemyInWave = 0;
    Constants::killCounterinWave = 0;
    // Without a root there is nothing to play, and nothing to win either.
    if (!root) {
        Log::Line("LevelController: no mission root for level index " + std::to_string(Constants::level));
        return;
    }
    // Set before the first activation, which compares against it; left at 0, that call would
    // complete the mission at once.
    Constants::totalTargetPositionsInLevel = root->transform()->childCount();
    ActiveNextTarget(true);
}

void LevelController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LevelController::ActiveNextTarget(bool showObjective) {
    // activeCounter is the index of the next target: with three targets it runs 0, 1, 2, and the
    // call that finds 3 completes the mission.
    if (Constants::activeCounter >= Constants::totalTargetPositionsInLevel) {
        if (GameUIController::instance) GameUIController::instance->MissionComplete();
        return;
    }
    if (showObjective) {
        // Copied before activeCounter moves on below, so objective 0 goes with target 0.
        objCounter = Constants::activeCounter;
        if (LanguageManager::mLanguage == Language::Chinese) ShowObjectivesCn();
        else ShowObjectives();
    }
    GameObject* root = MissionRoot();
    Transform* target = root ? root->transform()->GetChild(Constants::activeCounter) : nullptr;
    if (!target) return;
    Log::Line(target->gameObject()->name);
    Constants::totalEnemyInWave = target->childCount();
    target->gameObject()->SetActive(true);
    Constants::killCounterinWave = 0;
    Constants::activeCounter += 1;
}

void LevelController::CountEnemyDeath() {
    Constants::killCounter += 1;
    Constants::killCounterinWave += 1;
    // Equality, not at-least, makes the advance happen once: with four enemies the fourth death
    // advances, and after the last target, where the count is not reset, a fifth death does not
    // complete the mission again.
    if (Constants::killCounterinWave == Constants::totalEnemyInWave && instance) instance->ActiveNextTarget(true);
}

const std::vector<std::string>* LevelController::Objectives(bool chinese) const {
    const std::vector<std::string>* en[kMissions] = {&level1, &level2, &level3, &level4, &level5,
                                                     &level6, &level7, &level8, &level9, &level10};
    const std::vector<std::string>* cn[kMissions] = {&level1_cn, &level2_cn, &level3_cn, &level4_cn, &level5_cn,
                                                     &level6_cn, &level7_cn, &level8_cn, &level9_cn, &level10_cn};
    // Both tables are indexed by the zero-based mission index, so index 0 gives level1 or
    // level1_cn and index 9 gives level10 or level10_cn.
    if (Constants::level < 0 || Constants::level >= kMissions) return nullptr;
    return chinese ? cn[Constants::level] : en[Constants::level];
}

void LevelController::ShowObjectives() { ShowObjectiveFrom(Objectives(false)); }
void LevelController::ShowObjectivesCn() { ShowObjectiveFrom(Objectives(true)); }

void LevelController::ShowObjectiveFrom(const std::vector<std::string>* texts) {
    if (!texts) return;  // a level outside the ten missions has no objectives
    // A target with no text is logged and its dialogue skipped; ActiveNextTarget still activates
    // it.
    if (objCounter < 0 || objCounter >= static_cast<int>(texts->size())) {
        Log::Line("LevelController: no objective " + std::to_string(objCounter) + " for level index " +
                  std::to_string(Constants::level));
        return;
    }
    if (GameUIController::instance) GameUIController::instance->ShowObjectives((*texts)[objCounter]);
}
