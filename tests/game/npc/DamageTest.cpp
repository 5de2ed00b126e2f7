// Health, death and what a death counts for: the mission's kill counters, the coin pool
// of ragdoll kills, the body-part multipliers.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/mission/LevelController.h"
#include "tests/game/npc/NpcFixture.h"

using namespace eng;

namespace {
using DamageTest = NpcFixture;

int Coins() { return Prefs::GetInt(Constants::totalCoins); }

TEST_F(DamageTest, TwoKillsInAStageOfTwoAdvanceExactlyOnce) {
    // A mission of two targets: two enemies, then one.
    GameObject* root = GameObject::Create("Level1");
    root->SetActive(false);
    for (int enemies : {2, 1}) {
        GameObject* target = GameObject::Create("Target");
        target->SetActive(false);
        target->transform()->SetParent(root->transform());
        for (int e = 0; e < enemies; ++e) GameObject::Create("Enemy")->transform()->SetParent(target->transform());
    }
    Constants::level = 0;
    GameObject* lcGo = GameObject::Create("LevelController");
    lcGo->SetActive(false);
    auto* lc = lcGo->AddComponent<LevelController>();
    lc->levels.emplace_back(root);
    lc->hostagesLevelwise.emplace_back(GameObject::Create("Hostages"));
    lcGo->SetActive(true);
    Frames(1);
    ASSERT_EQ(Constants::activeCounter, 1);
    ASSERT_EQ(Constants::totalEnemyInWave, 2);

    CharacterDamage* npcs[3] = {MakeNpc({0, 0, 0}, false), MakeNpc({3, 0, 0}, true), MakeNpc({6, 0, 0}, false)};
    Hit(npcs[0], 500);
    EXPECT_EQ(Constants::activeCounter, 1) << "one of two";
    EXPECT_TRUE(Log::Contains("in wave kill counter 1 total in wave 2"));
    Hit(npcs[0], 500);
    EXPECT_EQ(Constants::killCounter, 1) << "a dead NPC takes no more hits";
    Hit(npcs[1], 500);
    EXPECT_EQ(Constants::activeCounter, 2) << "the second kill advances";
    EXPECT_EQ(Constants::killCounterinWave, 0);
    EXPECT_EQ(Constants::totalEnemyInWave, 1);

    // Without a new target, a third kill in a stage of two never advances again.
    Constants::killCounterinWave = 2;
    Constants::totalEnemyInWave = 2;
    Hit(npcs[2], 500);
    EXPECT_EQ(Constants::activeCounter, 2);
    EXPECT_EQ(Constants::killCounter, 3);
}

TEST_F(DamageTest, OnlyRagdollKillsPayCoins) {
    CharacterDamage* replaced = MakeNpc({0, 0, 0}, false);
    Hit(replaced, 150);
    Frames(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(Handle<CharacterDamage>(replaced)) << "an NPC without ragdoll leaves the scene";

    CharacterDamage* ragdoll = MakeNpc({3, 0, 0}, true);
    Hit(ragdoll, 150);
    Frames(1);
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(ragdoll->ragdollState());
    for (const auto& body : ragdoll->bodies()) EXPECT_FALSE(body->isKinematic()) << "parts fall";
}

TEST_F(DamageTest, HeadMultiplierOnlyForThePlayersDamage) {
    struct Case {
        const char* part;
        bool isPlayer, isExplosion;
        float left;
    } cases[] = {
        {"Head", true, false, 60},  {"Chest", true, false, 90}, {"Head", false, false, 90},
        {"Head", true, true, 90},  // a blast is no aimed shot, even the player's own
    };
    for (const Case& c : cases) {
        CharacterDamage* npc = MakeNpc({0, 0, 0}, true);
        PartOf(npc, c.part)->ApplyDamage(10, {0, 0, 1}, {0, 1, -5}, nullptr, c.isPlayer, c.isExplosion);
        EXPECT_EQ(npc->hitPoints, c.left) << c.part << " player " << c.isPlayer << " explosion " << c.isExplosion;
    }
}
}  // namespace
