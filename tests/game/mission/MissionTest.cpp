/*
 * Plays missions built in code and checks kill counting, objectives, the end panels, level
 * unlocking and mission lighting. Build lays out roots, targets and enemies, then switches the
 * LevelController on, which starts the mission. Kill reports deaths straight to the controller's
 * static counter, and the results are read from the static Constants, the preferences, the HUD and
 * the recorded host commands. Since so much of this state is static, the tests that loop over
 * whole missions call SetUp and TearDown around each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "game/mission/GameUIController.h"
#include "game/mission/LevelController.h"
#include "game/mission/MissionLighting.h"
#include "game/mission/OutcomeActions.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {
// A mission built in code: roots whose targets hold the given numbers of enemies, a HUD
// controller with an objective dialogue, and the controller switched on last (its start
// runs the mission).
class MissionTest : public GameFixture {
protected:
    // The win panel leaves the time scale at 0, which would stop game time for the next test. The
    // level is static too, so it is set to a fixed value instead of the one last played.
    void TearDown() override {
        GameFixture::TearDown();
        Time::SetTimeScale(1.0f);
        Constants::level = 7;
    }

    // One mission root per entry of `missions`; each number is a target's enemy count.
    void Build(const std::vector<std::vector<int>>& missions, int level) {
        // Set before the controller is switched on, because its start picks the mission from this
        // index.
        Constants::level = level;
        GameObject* hudGo = GameObject::Create("HUD");
        hud = hudGo->AddComponent<GameUIController>();
        dialogue = GameObject::Create("Objective");
        dialogue->SetActive(false);
        hud->objectiveDialogue = dialogue;
        hud->objectiveText = GameObject::Create("ObjectiveText")->AddComponent<Text>();
        hud->missionFailedReasonText = GameObject::Create("Reason")->AddComponent<Text>();

        GameObject* lcGo = GameObject::Create("LevelController");
        // Kept off while the lists below are filled; a controller started now would find no
        // levels.
        lcGo->SetActive(false);
        lc = lcGo->AddComponent<LevelController>();
        for (size_t m = 0; m < missions.size(); ++m) {
            GameObject* root = GameObject::Create("Level" + std::to_string(m + 1));
            // Roots and targets are built switched off, so one found active later was switched on
            // by the controller.
            root->SetActive(false);
            for (size_t t = 0; t < missions[m].size(); ++t) {
                GameObject* target = GameObject::Create("Target" + std::to_string(t + 1));
                target->SetActive(false);
                target->transform()->SetParent(root->transform());
                for (int e = 0; e < missions[m][t]; ++e)
                    GameObject::Create("Enemy")->transform()->SetParent(target->transform());
            }
            lc->levels.emplace_back(root);
            // One entry per root, so the same level index fits both lists.
            lc->hostagesLevelwise.emplace_back(GameObject::Create("Hostages"));
        }
        // Level index 0 uses level1 and index 1 uses level2. The single text of level2 is
        // deliberately shorter than the two targets played with it.
        lc->level1 = {"first", "second", "third"};
        lc->level1_cn = {"第一", "第二", "第三"};
        lc->level2 = {"only one"};
        lcGo->SetActive(true);
        Frames(1);
    }

    // Checks the dialogue first, so text left in a hidden dialogue is not taken for a shown
    // objective.
    std::string Objective() const { return dialogue->activeSelf() ? hud->objectiveText->text : "<none>"; }
    // Counts deaths without touching the enemy objects or running a frame, so n may exceed the
    // number of enemies built.
    static void Kill(int n) {
        for (int i = 0; i < n; ++i) LevelController::CountEnemyDeath();
    }
    static int Coins() { return Prefs::GetInt(Constants::totalCoins); }
    // Measured in real time, since a wait in game time would never end once the win panel has set
    // the scale to 0. The small slack keeps a rounding error in the summed frame times from adding
    // one more frame.
    static void Seconds(double s) {
        double end = Time::realtimeSinceStartup() + s - 1e-6;
        while (Time::realtimeSinceStartup() < end) Frames();
    }
    static bool Open(const std::string& type) {
        BasePanel* p = UIManager::FindRegistered(type);
        return p && p->gameObject()->activeInHierarchy();
    }

    GameUIController* hud = nullptr;
    LevelController* lc = nullptr;
    GameObject* dialogue = nullptr;
};
}  // namespace

// Each row: the missions, the level played, the kills made, and what the mission shows.
TEST_F(MissionTest, TargetsAdvanceOnExactKillCounts) {
    // activeCounter is the number of the current target counted from 1, and 0 when none was
    // started. With {2, 1}, two kills clear the first target and give 2; the third completes the
    // mission and leaves it at 2.
    struct Case {
        const char* what;
        std::vector<std::vector<int>> missions;
        int level;
        int kills;
        int activeCounter;
        int coins;  // 3000 once the mission completed
        const char* objective;
    } cases[] = {
        {"empty root completes at once, no objective", {{}}, 0, 0, 0, 3000, "<none>"},
        {"first target shows the first objective", {{2, 1}}, 0, 0, 1, 0, "first"},
        {"one kill short stays on the target", {{2, 1}}, 0, 1, 1, 0, "first"},
        {"exactly two kills move to the second", {{2, 1}}, 0, 2, 2, 0, "second"},
        {"the last kill completes", {{2, 1}}, 0, 3, 2, 3000, "second"},
        {"deaths after completion never complete again", {{2, 1}}, 0, 8, 2, 3000, "second"},
        {"a target without enemies never clears by kills", {{0, 1}}, 0, 5, 1, 0, "first"},
        {"level outside 0..9 runs without objectives", {{1}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {1, 1}}, 10, 1, 2, 0, "<none>"},
        {"a target without objective text shows none", {{}, {1, 1}}, 1, 1, 2, 0, "only one"},
        {"a level without a root starts nothing", {{1}}, 3, 0, 0, 0, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once and runs TearDown once more at the end, so both
        // must bear being repeated. A fresh set-up keeps one row's coins out of the next.
        SetUp();
        Build(c.missions, c.level);
        Kill(c.kills);
        EXPECT_EQ(Constants::activeCounter, c.activeCounter);
        // The total goes on past completion: eight reported deaths count as 8 though the mission
        // held three enemies.
        EXPECT_EQ(Constants::killCounter, c.kills);
        EXPECT_EQ(Coins(), c.coins);
        EXPECT_EQ(Objective(), c.objective);
        TearDown();
    }
}

TEST_F(MissionTest, CountersStartAfreshAndLogTheTargets) {
    // Stale counts from an earlier mission, which the start must clear; left at 4, the wave count
    // would spoil the exact match on the first target's two kills.
    Constants::killCounter = 9;
    Constants::killCounterinWave = 4;
    Build({{2, 1}}, 0);
    EXPECT_EQ(Constants::totalTargetPositionsInLevel, 2);
    EXPECT_EQ(Constants::totalEnemyInWave, 2);
    EXPECT_EQ(Constants::killCounter, 0);
    EXPECT_EQ(Constants::killCounterinWave, 0);
    EXPECT_TRUE(Log::Contains("level num : 0"));
    EXPECT_TRUE(Log::Contains("Target1"));
    EXPECT_TRUE(lc->levels[0]->activeSelf());
    EXPECT_TRUE(lc->hostagesLevelwise[0]->activeSelf());
    // Only the first target is on at the start; the second waits for its turn.
    EXPECT_TRUE(lc->levels[0]->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(lc->levels[0]->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(MissionTest, ObjectivesFollowTheLanguageAndAGangCarAdvanceShowsNone) {
    // Chosen before Build, because the first objective is already written during the mission's
    // start.
    LanguageManager::mLanguage = Language::Chinese;
    Build({{1, 1, 1}}, 0);
    EXPECT_EQ(Objective(), "第一");
    EXPECT_EQ(Count("ADShowNative", "108"), 1);  // the in-game advert point of a shown objective
    // Passing false moves to the second target without writing its objective. The kill after it
    // clears that target and shows the third text, so texts go by target number and not by how
    // many were shown.
    lc->ActiveNextTarget(false);
    EXPECT_EQ(Constants::activeCounter, 2);
    EXPECT_EQ(Objective(), "第一") << "the dialogue keeps the previous text";
    Kill(1);
    EXPECT_EQ(Objective(), "第三");
}

// The win panel opens 1.5 s of game time after the last kill and freezes the mission; a
// death in those 1.5 s has its own wait, which goes on once the game runs again.
TEST_F(MissionTest, AWinAndADeathWithinTheDelayShowTheirPanelsInOrder) {
    Build({{1}}, 0);
    Kill(1);
    Seconds(0.5);
    hud->MissionFailed("You Die.");
    EXPECT_EQ(hud->missionFailedReasonText->text, "You Die.");
    // Now 1.4 s after the kill, just short of the win delay; the next 0.2 s crosses 1.5 s. The
    // death came at 0.5 s, so its own panel would be due at 2.0 s.
    Seconds(0.9);
    EXPECT_FALSE(Open("WinPanel"));
    Seconds(0.2);
    EXPECT_TRUE(Open("WinPanel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Count("onReqOperate", "3"), 1);
    // Real time passes here while game time stands still, so the death's wait makes no progress.
    Seconds(3.0);
    EXPECT_FALSE(Open("LostPanel")) << "frozen behind the win panel";
    Time::SetTimeScale(1.0f);
    Seconds(0.4);  // 1.0 s of its 1.5 s had passed before the freeze
    EXPECT_FALSE(Open("LostPanel"));
    Seconds(0.2);
    EXPECT_TRUE(Open("LostPanel"));
    EXPECT_EQ(Count("onReqOperate", "4"), 1);
}

// In the first row the level played, 3, equals the highest unlocked, 3, so both counters go to 4.
// In the second, 2 is below 3 and both stay. The coins are paid either way.
TEST_F(MissionTest, WinUnlocksTheNextLevelOnlyFromTheHighestUnlocked) {
    struct Case {
        int tempLevelId, levels, lastUnlock, level, levelsAfter, lastUnlockAfter;
    } cases[] = {
        {3, 3, 3, 2, 4, 4},  // the highest unlocked level: both unlock counters grow
        {2, 3, 3, 1, 3, 3},  // an earlier level: nothing unlocks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempLevelId);
        SetUp();
        BrawnManager::Instance().SetLevels(c.levels);
        BrawnManager::Instance().tempLevelId = c.tempLevelId;
        Prefs::SetInt(Constants::LastLevelUnLock, c.lastUnlock);
        // Ten missions of one enemy each give every index in the rows a root and let a single kill
        // win.
        std::vector<std::vector<int>> missions(10, std::vector<int>{1});
        Build(missions, c.level);
        Kill(1);
        Seconds(1.6);
        ASSERT_TRUE(Open("WinPanel"));
        EXPECT_EQ(BrawnManager::Instance().Levels(), c.levelsAfter);
        EXPECT_EQ(Prefs::GetInt(Constants::LastLevelUnLock), c.lastUnlockAfter);
        EXPECT_EQ(Coins(), 3000);
        TearDown();
    }
}

// Needs no fixture, as Advance works from its arguments alone. The index counts from 0 and the id
// from 1, so the wanted id is one above the wanted index: with ten missions index 8 leads to 9 and
// id 10, while 9 has no successor and leads to 0 and id 1.
TEST(OutcomeActionsTest, NextWrapsPastTheLastMissionToMissionOne) {
    struct Case {
        int level, id, missions, wantLevel, wantId;
    } cases[] = {
        {0, 1, 10, 1, 2},
        {8, 9, 10, 9, 10},
        {9, 10, 10, 0, 1},   // past the tenth mission
        {4, 5, 5, 0, 1},     // a scene with fewer missions
        {-3, 1, 10, 0, 1},   // a bad index from outside
    };
    for (const Case& c : cases) {
        auto next = OutcomeActions::Advance(c.level, c.id, c.missions);
        EXPECT_EQ(next.levelIndex, c.wantLevel) << c.level;
        EXPECT_EQ(next.levelId, c.wantId) << c.level;
    }
}

// A mission root's light takes over the sun and the ambient while the root is on, and the
// scene's light comes back when the root goes with the scene.
TEST_F(MissionTest, MissionLightingHoldsWhileTheRootIsOn) {
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->intensity = 1.1f;
    Camera* eye = GameObject::Create("Main Camera")->AddComponent<Camera>();
    eye->backgroundColor = {0.55f, 0.7f, 0.9f, 1};
    RenderSettings::ambientLight = {0.5f, 0.5f, 0.56f, 1};
    GameObject* root = GameObject::Create("Level6");
    // Off until the fields are filled, since switching the root on is what applies them.
    root->SetActive(false);
    auto* night = root->AddComponent<MissionLighting>();
    night->sun = sun;
    night->sunColor = {0.4f, 0.5f, 0.8f, 1};
    night->sunIntensity = 0.2f;
    night->ambientLight = {0.1f, 0.1f, 0.2f, 1};
    night->skyColor = {0.02f, 0.03f, 0.08f, 1};
    night->camera = eye;
    night->backgroundColor = {0.03f, 0.04f, 0.1f, 1};
    // Remembered from the settings, not set by the test, so the last check compares with whatever
    // sky was there before.
    const Color daySky = RenderSettings::skyColor;
    Frames();
    EXPECT_FLOAT_EQ(sun->intensity, 1.1f) << "a root switched off leaves the light alone";

    // The checks follow without a frame between, so the new light must be in place when SetActive
    // returns.
    root->SetActive(true);
    EXPECT_FLOAT_EQ(sun->intensity, 0.2f);
    EXPECT_FLOAT_EQ(sun->color.b, 0.8f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.r, 0.1f);
    EXPECT_FLOAT_EQ(RenderSettings::skyColor.b, 0.08f);
    EXPECT_FLOAT_EQ(eye->backgroundColor.b, 0.1f);

    // The root is destroyed without being switched off first, and the old values must be back
    // after one frame. The sun's blue of 1.0 was never set here; it is the colour the light was
    // created with.
    Destroy(root);
    Frames();
    EXPECT_FLOAT_EQ(sun->intensity, 1.1f);
    EXPECT_FLOAT_EQ(sun->color.b, 1.0f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.r, 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.b, 0.56f);
    EXPECT_FLOAT_EQ(RenderSettings::skyColor.b, daySky.b);
    EXPECT_FLOAT_EQ(eye->backgroundColor.b, 0.9f);
}
