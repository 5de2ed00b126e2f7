// The bot in the shipped mission scene, entered as --level does: it taps the objective
// away, and when the mission ends (here driven by head hits and messages, as the scenario
// verbs `hit` and `message` drive it) it prints its summary and asks to quit with 0 for a win, 1 for a
// loss.
#include <string>

#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/SystemLanguage.h"
#include "game/bot/AutoPlayer.h"
#include "game/mission/GameUIController.h"
#include "game/mission/LevelController.h"
#include "game/npc/LocationDamage.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

// Drives whole missions in simulated frames: a test enters one with StartMission, may hand it to
// the bot with StartAutoplay, steps time with Frames or Seconds, then reads the outcome from the
// AutoPlayer and Runtime singletons. That state is global, so the base fixture's ResetGame has to
// run between missions.
class BotMissionTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Comes after the base set-up, which sets the content root and registers the game. A fatal
        // failure here makes gtest skip the test body.
        ASSERT_TRUE(InstallSceneContent());
    }
    void TearDown() override {
        GameFixture::TearDown();
        Time::SetTimeScale(1.0f);
    }
    // Steps whole 60 Hz frames; adding 0.5 before the cast rounds to the nearest, so 2.0 gives 120
    // frames and a product just under a whole number loses none.
    static void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60.0 + 0.5); ++i) Frames();
    }
    // All three numbers count from 1: Enemy(1, 2, 1) looks up Missions/Level1/Target2/Enemy1.
    // Callers assert the result before using it.
    static GameObject* Enemy(int level, int target, int enemy) {
        return GameObject::Find("Missions/Level" + std::to_string(level) + "/Target" + std::to_string(target) + "/Enemy" +
                                std::to_string(enemy));
    }
    // A player's head shot that no soldier survives.
    static void Kill(GameObject* enemy) {
        Transform* head = enemy->transform()->Find("Pelvis/Torso/Head");
        // A fatal assert in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(head);
        head->GetComponent<LocationDamage>()->ApplyDamage(1000, {0, 0, 1}, head->position() - Vector3{0, 0, 5}, nullptr,
                                                          true, false);
    }
    static const AutoPlayer::Summary& Summary() { return AutoPlayer::Get().summary(); }
};

TEST_F(BotMissionTest, LevelOptionEntersTheMissionAsTheLevelSelectWould) {
    StartMission(3);
    Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "GamePlay");
    // Constants::level counts from 0 and tempLevelId from 1, so mission 3 shows up as 2 and 3.
    EXPECT_EQ(Constants::level, 2);
    EXPECT_EQ(BrawnManager::Instance().tempLevelId, 3);
    ASSERT_TRUE(GameUIController::instance && GameUIController::instance->objectiveText);
    EXPECT_EQ(GameUIController::instance->objectiveText->text, LevelController::instance->level3.at(0));
}

TEST_F(BotMissionTest, LevelOptionSpeaksTheSystemLanguage) {
    SetLanguageOverride(SystemLanguage::Chinese);
    StartMission(6);
    Frames(2);
    // Cleared before the assertions, since a fatal one leaves the test at once and would skip this
    // line.
    SetLanguageOverride(std::nullopt);
    ASSERT_TRUE(GameUIController::instance && GameUIController::instance->objectiveText);
    EXPECT_EQ(GameUIController::instance->objectiveText->text, LevelController::instance->level6_cn.at(0));
}

TEST_F(BotMissionTest, TapsTheObjectiveAwayAndWinsWhenTheTargetsFall) {
    StartMission(1);
    StartAutoplay(1);
    Frames(2);
    ASSERT_TRUE(GameUIController::instance);
    const Handle<GameObject> objective = GameUIController::instance->objectiveDialogue;
    ASSERT_TRUE(objective && objective->activeInHierarchy());
    Seconds(2.0);
    EXPECT_FALSE(objective->activeInHierarchy()) << "the bot tapped its OK";
    EXPECT_EQ(AutoPlayer::Get().taps(), 1);

    Seconds(3.0);
    ASSERT_TRUE(Enemy(1, 1, 1) && Enemy(1, 1, 2));
    Kill(Enemy(1, 1, 1));
    Kill(Enemy(1, 1, 2));
    // The bot may shoot the last soldier down itself meanwhile; the win follows the last kill.
    double lastKill = -1;
    for (int i = 0; i < 120; ++i) {
        Frames();
        // The negative value means no third kill yet, and testing it keeps the time of the first
        // frame that saw the count reach 3.
        if (lastKill < 0 && Constants::killCounter == 3) lastKill = Time::time();
    }
    EXPECT_EQ(AutoPlayer::Get().taps(), 2) << "the second target's objective";
    if (lastKill < 0) {
        ASSERT_TRUE(Enemy(1, 2, 1));
        Kill(Enemy(1, 2, 1));
        lastKill = Time::time();
    }
    EXPECT_FALSE(Runtime::Get().quitRequested());
    Seconds(2.0);
    ASSERT_TRUE(Runtime::Get().quitRequested()) << "the win panel ends the run";
    EXPECT_EQ(Runtime::Get().exitCode(), 0);
    EXPECT_EQ(Summary().result, AutoPlayer::Result::Won);
    EXPECT_EQ(Summary().kills, 3);
    EXPECT_GT(Summary().shots, 0) << "it had the first enemies in its sights";
    // The kill time is read after a frame has run, so it can be off by a frame; 0.1 s allows about
    // six.
    EXPECT_NEAR(Summary().missionTime, lastKill + 1.5, 0.1) << "to the win panel, 1.5 s after the last kill";
    std::string line = AutoPlayer::Get().SummaryLine();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the varying time out.
    EXPECT_EQ(line.rfind("autoplay: mission 1 won in ", 0), 0u) << line;
    EXPECT_NE(line.find("kills 3, shots "), std::string::npos) << line;
    EXPECT_NE(line.find(", hits "), std::string::npos) << line;  // its shots and the soldiers' may hit
    EXPECT_NE(line.find(", damage taken "), std::string::npos) << line;
}

TEST_F(BotMissionTest, LosesWithExitCodeOneAndARunCutShortIsUnfinished) {
    StartMission(2);
    StartAutoplay(2);
    Seconds(1.0);
    GameUIController::instance->gameObject()->SendMessage("MissionFailed", std::string("You Die."));
    Seconds(2.0);
    ASSERT_TRUE(Runtime::Get().quitRequested());
    EXPECT_EQ(Runtime::Get().exitCode(), 1);
    EXPECT_EQ(AutoPlayer::Get().SummaryLine().rfind("autoplay: mission 2 lost in ", 0), 0u);
    EXPECT_EQ(FinishAutoplay(1), 1);

    // The lost mission's state is dropped and the scene content installed again before a second
    // run starts in the same test.
    ResetGame();
    ASSERT_TRUE(InstallSceneContent());
    StartMission(1);
    StartAutoplay(1);
    Seconds(1.0);
    // Passing 0 still gives 1, so an unfinished run does not count as a success.
    EXPECT_EQ(FinishAutoplay(0), 1) << "a frame limit ended it before the mission did";
    EXPECT_EQ(Summary().result, AutoPlayer::Result::Unfinished);
    EXPECT_FALSE(AutoPlayer::Get().active() && !AutoPlayer::Get().finished());
}

}  // namespace
