// The bot in a world built in code: the player rig on a floor with a baked nav mesh and a
// mission of one target. It reaches the enemy around a wall, turns the view onto it, and
// holds its fire while a civilian stands in or beside the line, stepping aside for
// another line.
#include <algorithm>
#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/nav/NavSystem.h"
#include "game/Game.h"
#include "game/bot/AutoPlayer.h"
#include "game/mission/LevelController.h"
#include "game/mission/PlaceholderEnemy.h"
#include "game/npc/AI.h"
#include "game/npc/NPCRegistry.h"
#include "tests/game/player/PlayerFixture.h"

using namespace eng;

namespace {

class BotWorldTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        RegisterGame(GameHost::None);
        Constants::Reset();
        AutoPlayer::Get().tuning = {};
    }
    void TearDown() override {
        AutoPlayer::Get().tuning = {};
        PlayerTest::TearDown();
        Constants::Reset();
    }

    // The floor, what stands on it, the nav mesh, the rig, then a mission whose one
    // target holds an enemy at `enemyAt`; the bot plays it.
    void Play(Vector3 enemyAt) {
        MakePlayer({0, 0, 0}, true, false);
        ASSERT_TRUE(NavSystem::Get().BakeFromSettings(Json{{"agentRadius", 0.4}}));
        GameObject* lcGo = GameObject::Create("LevelController");
        lcGo->SetActive(false);
        auto* lc = lcGo->AddComponent<LevelController>();
        GameObject* root = GameObject::Create("Level1");
        root->SetActive(false);
        GameObject* target = GameObject::Create("Target1");
        target->SetActive(false);
        target->transform()->SetParent(root->transform());
        enemy = GameObject::Create("Enemy1");
        enemy->transform()->SetParent(target->transform());
        enemy->transform()->SetPosition(enemyAt);
        enemy->AddComponent<PlaceholderEnemy>();
        lc->levels.emplace_back(root);
        Constants::level = 0;
        lcGo->SetActive(true);
        AutoPlayer::Get().Begin(1);
        Frames(2);
    }

    float FlatDistance() const {
        Vector3 to = enemy->transform()->position() - player->transform()->position();
        return std::sqrt(to.x * to.x + to.z * to.z);
    }
    Vector3 Feet() const { return player->transform()->position() - Vector3{0, 1, 0}; }
    float ViewError() const {
        Vector3 eye = camera->transform()->position();
        return Vector3::Angle(camera->transform()->forward(), enemy->transform()->position() - eye);
    }
    static int Shots() { return AutoPlayer::Get().summary().shots; }

    GameObject* enemy = nullptr;
};

TEST_F(BotWorldTest, WalksTheNavMeshAroundAWallToTheEnemy) {
    // A wall straight across the way: the path goes round one of its ends.
    Block("Wall", {0, 1.5f, 10}, {12, 3, 1});
    Play({0, 1, 20});
    float widest = 0.0f, forward = 0.0f;
    for (int i = 0; i < 60 * 15 && (Feet() - Vector3{0, 0, 20}).magnitude() > 7.0f; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(Feet().x));
        forward = std::max(forward, input->moveY);
    }
    EXPECT_LT(FlatDistance(), 7.0f) << "within its stand-off of the enemy";
    EXPECT_GT(Feet().z, 10.5f) << "past the wall";
    EXPECT_GT(widest, 5.5f) << "round the wall's end, not through it";
    EXPECT_GT(forward, 0.5f) << "walked with the move stick the input bridge reads";
    Seconds(1.0f);
    EXPECT_NEAR(FlatDistance(), 6.0f, 1.0f) << "stands off instead of walking into it";
}

TEST_F(BotWorldTest, TurnsTheViewOntoTheEnemyWithTheLookAxes) {
    struct Case { Vector3 at; const char* where; };
    const Case cases[] = {
        {{0, 1.6f, 12}, "ahead"},
        {{-9, 1.6f, -9}, "behind on the left"},
        {{10, 6.0f, 1}, "up on the right"},
        {{2, 0.3f, 5}, "low ahead"},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        AutoPlayer::Get().tuning.standOff = 100.0f;  // stand and aim
        AutoPlayer::Get().tuning.aimSpread = 0.0f;
        Play(c.at);
        Seconds(1.5f);
        EXPECT_LT(ViewError(), 3.0f) << c.where;
    }
}

TEST_F(BotWorldTest, HoldsFireWhileACivilianIsInOrBesideTheLineAndStepsAside) {
    struct Case { float offLine, along; bool blocks; const char* what; };
    const Case cases[] = {
        {0.0f, 6, true, "in the line"},
        {0.5f, 6, true, "beside the line, within the shots' spread"},
        {0.0f, 16, true, "behind the enemy, where a miss flies on"},
        {2.5f, 6, false, "well off the line"},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        AutoPlayer::Get().tuning.standOff = 100.0f;
        AutoPlayer::Get().tuning.aimSpread = 0.0f;
        const Vector3 at{c.offLine, 1.5f, c.along};
        GameObject* civilian = Block("Civilian", at, {0.5f, 1.8f, 0.5f});
        civilian->layer = 22;
        Play({0, 1.8f, 12});
        // The civilian stands in the line while its middle lies within its half width and
        // the shots' margin of the line from the eye through the enemy (seen from above).
        auto inLine = [&] {
            Vector3 a = camera->transform()->position(), b = enemy->transform()->position();
            Vector3 ab{b.x - a.x, 0, b.z - a.z}, ac{at.x - a.x, 0, at.z - a.z};
            float t = std::max(0.0f, Vector3::Dot(ac, ab) / ab.sqrMagnitude());
            return (ac - ab * t).magnitude() < 0.25f + 0.35f;
        };
        int pulls = 0, pullsInLine = 0, framesInLine = 0;
        float sidestep = 0.0f;
        for (int i = 0; i < 180; ++i) {
            bool blocked = inLine();
            Frames(1);
            framesInLine += blocked;
            pulls += input->firePress;
            pullsInLine += input->firePress && blocked;
            sidestep = std::max(sidestep, std::fabs(Feet().x));
        }
        EXPECT_EQ(pullsInLine, 0) << c.what;
        EXPECT_EQ(pulls, Shots()) << "every pull reaches the input bridge as a press of Fire";
        if (c.blocks) {
            EXPECT_GT(framesInLine, 40) << c.what;
            EXPECT_GT(sidestep, 0.5f) << "stepped aside for a clear line (" << c.what << ")";
        } else {
            EXPECT_EQ(framesInLine, 0) << c.what;
            EXPECT_GT(Shots(), 0) << c.what;
            EXPECT_LT(sidestep, 0.1f) << c.what;
        }
        civilian->SetActive(false);
        Seconds(1.0f);
        EXPECT_GT(Shots(), 0) << "fires once the line is clear (" << c.what << ")";
    }
}

TEST_F(BotWorldTest, NeitherWalksNorFiresWithoutALiveEnemy) {
    AutoPlayer::Get().tuning.standOff = 100.0f;
    Play({0, 1.6f, 12});
    Seconds(1.0f);
    int shots = Shots();
    EXPECT_GT(shots, 0);
    enemy->SendMessage("Die");
    Seconds(1.0f);
    EXPECT_EQ(Shots(), shots);
    EXPECT_FALSE(input->fireHold);
    EXPECT_EQ(input->moveY, 0.0f);
}

}  // namespace

namespace {

// The shipped city block, player rig (with its pistol) and soldier: the bot wins a
// one-target mission by shooting, through the weapon in hand.
class BotFightTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        RegisterGame(GameHost::None);
        Constants::Reset();
        AutoPlayer::Get().tuning = {};
        ASSERT_TRUE(Instantiate(Resources::Load("World/CityBlock")));
        ASSERT_TRUE(NavSystem::Get().BakeFromSettings(Json{{"agentRadius", 0.4}, {"layerMask", kStaticWorld}}));
        ASSERT_TRUE(Instantiate(Resources::Load("Player/PlayerRig")));
    }
    void TearDown() override {
        PlayerTest::TearDown();
        Constants::Reset();
    }
    // Mission 1 of one target, a soldier up the street; the level controller waits,
    // switched off, for StartMission. Returns the soldier (null if the prefab is missing).
    GameObject* MissionOfOneSoldier() {
        levelController_ = GameObject::Create("LevelController");
        levelController_->SetActive(false);
        GameObject* root = GameObject::Create("Level1");
        root->SetActive(false);
        levelController_->AddComponent<LevelController>()->levels.emplace_back(root);
        GameObject* target = GameObject::Create("Target1");
        target->SetActive(false);
        target->transform()->SetParent(root->transform());
        GameObject* soldier = Instantiate(Resources::Load("NPC/Soldier"));
        if (!soldier) return nullptr;
        soldier->transform()->SetParent(target->transform());
        soldier->transform()->SetPosition({-4.5f, 0, 20});
        return soldier;
    }
    // The mission starts and the bot plays it.
    void StartMission() {
        Constants::level = 0;
        levelController_->SetActive(true);
        AutoPlayer::Get().Begin(1);
    }

    // The mission scene's bake: every layer but the player's, the NPCs' and the props that move.
    static constexpr int kStaticWorld = -5515269;
    GameObject* levelController_ = nullptr;
};

TEST_F(BotFightTest, ShootsASoldierDeadWithThePistolAndTheTargetClears) {
    GameObject* soldier = MissionOfOneSoldier();
    ASSERT_TRUE(soldier);
    StartMission();
    for (int i = 0; i < 60 * 20 && Constants::killCounter == 0; ++i) Frames(1);
    Frames(2);  // the bot notes the last hit marker in its next frame
    EXPECT_EQ(Constants::killCounter, 1);
    EXPECT_GE(AutoPlayer::Get().summary().hits, 1) << "the hit marker of the pistol's shots";
    EXPECT_GE(AutoPlayer::Get().summary().shots, AutoPlayer::Get().summary().hits);
}


TEST_F(BotFightTest, AnswersASoldierShootingAtItBeforeTheTargetsEnemy) {
    // The target's soldier stands up the street; another soldier, of no target, hunts the
    // player from behind him. The hunter falls first.
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    GameObject* soldier = MissionOfOneSoldier();
    ASSERT_TRUE(soldier);
    GameObject* hunter = Instantiate(Resources::Load("NPC/Soldier"));
    ASSERT_TRUE(hunter);
    hunter->transform()->SetPosition({0, 0, -10});
    hunter->GetComponentInChildren<AI>()->huntPlayer = true;
    StartMission();
    auto dead = [](GameObject* npc) { return npc->GetComponentInChildren<CharacterDamage>(true)->dead(); };
    for (int i = 0; i < 60 * 20 && !dead(hunter) && !dead(soldier); ++i) Frames(1);
    EXPECT_TRUE(dead(hunter)) << "the soldier shooting at it is answered first";
    EXPECT_FALSE(dead(soldier));
}

}  // namespace
