#pragma once
// Runs one mission of "GamePlay". The scene holds every mission's content switched off;
// the controller switches on the chosen one (Constants.level), activates its targets one
// after another (the children of the mission root, in order; a target's children are the
// enemies that clear it), shows each target's objective in the current language and hands
// the finished mission to the HUD. Progress lives in Constants, so an enemy's death needs
// nothing but CountEnemyDeath to move the mission on.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class LevelController : public eng::Component {
public:
    static constexpr int kMissions = 10;

    std::vector<eng::Handle<eng::GameObject>> levels;  // one root per mission, by Constants.level
    static inline LevelController* instance = nullptr;
    std::vector<eng::Handle<eng::GameObject>> hostagesLevelwise;
    // Objective texts of missions 1 to 10 (entry i belongs to target i), English then Chinese.
    std::vector<std::string> level1, level2, level3, level4, level5, level6, level7, level8, level9, level10;
    std::vector<std::string> level1_cn, level2_cn, level3_cn, level4_cn, level5_cn, level6_cn, level7_cn,
        level8_cn, level9_cn, level10_cn;

    // Completes the mission after its last target, otherwise activates the next target
    // (showing its objective first when asked).
    void ActiveNextTarget(bool showObjective);

    // The one way an enemy's death counts: every death counts towards the current target,
    // and the death that brings the target's count to exactly its enemy count advances.
    static void CountEnemyDeath();

    static void Reflect(eng::TypeBuilder<LevelController>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowObjectives();
    void ShowObjectivesCn();
    void ShowObjectiveFrom(const std::vector<std::string>* texts);
    const std::vector<std::string>* Objectives(bool chinese) const;
    eng::GameObject* MissionRoot() const;

    int objCounter = 0;
};
