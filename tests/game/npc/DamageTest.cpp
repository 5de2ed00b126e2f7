// Health, retaliation and death: the mission's kill counters, the coin pool of ragdoll
// kills, the body-part multipliers, backstabs, and who an NPC turns on when hurt.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/mission/LevelController.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"
#include "tests/game/npc/NpcFixture.h"

using namespace eng;

namespace {
using DamageTest = NpcFixture;

// Sends hits into NPCs, straight through CharacterDamage or by way of a body part, and checks what
// they set off: lost health, the mission's counters, coins, a new target for the brain, slow
// motion. Armed builds the victims, and Hit or a part's ApplyDamage strikes them. Health and
// targets are read right after the hit, while checks that need an NPC gone or its ragdoll loose
// step a frame first. The mission counters are static in Constants, so they belong to no single
// object and the first test reads them there.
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
    // Activated only now, so the controller starts with its level and hostage lists filled; the
    // frame below then lets it set up the first stage of two enemies.
    lcGo->SetActive(true);
    Frames(1);
    ASSERT_EQ(Constants::activeCounter, 1);
    ASSERT_EQ(Constants::totalEnemyInWave, 2);

    CharacterDamage* npcs[3] = {Armed("A", {0, 0, 0}, false), Armed("B", {3, 0, 0}, true),
                                Armed("C", {6, 0, 0}, false)};
    Hit(npcs[0], 500);
    EXPECT_EQ(Constants::activeCounter, 1) << "one of two";
    EXPECT_TRUE(Log::Contains("in wave kill counter 1 total in wave 2"));
    Hit(npcs[0], 500);
    EXPECT_EQ(Constants::killCounter, 1) << "a dead NPC takes no more hits";
    Hit(npcs[1], 500);
    EXPECT_EQ(Constants::activeCounter, 2) << "the second kill advances";
    // Only the stage's own count restarts: killCounter runs on across stages, which is why it
    // reads 3 after the last kill below.
    EXPECT_EQ(Constants::killCounterinWave, 0);
    EXPECT_EQ(Constants::totalEnemyInWave, 1);

    // Without a new target, a third kill in a stage of two never advances again.
    Constants::killCounterinWave = 2;
    Constants::totalEnemyInWave = 2;
    // The stage count starts at 2 of 2, so this kill passes the total instead of reaching it, and
    // the stage stays where it is.
    Hit(npcs[2], 500);
    EXPECT_EQ(Constants::activeCounter, 2);
    EXPECT_EQ(Constants::killCounter, 3);
}

TEST_F(DamageTest, DeathLeavesTheRegistryAndOnlyRagdollKillsPayCoins) {
    MakePlayer({0, 0, -10});
    CharacterDamage* replaced = Armed("Replaced", {0, 0, 0}, false);
    CharacterDamage* ragdoll = Armed("Ragdoll", {3, 0, 0}, true);
    Frames(2);
    ASSERT_EQ(registry->Npcs.size(), 2u);

    // The handle turns false when the object is destroyed, so it can still be tested after the
    // kill, when the plain pointer must not be used.
    Handle<CharacterDamage> stillThere = replaced;
    Hit(replaced, 150);
    Frames(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_FALSE(stillThere) << "an NPC without ragdoll leaves the scene";
    EXPECT_EQ(registry->Npcs.size(), 1u);

    AI* brain = BrainOf(ragdoll);
    Hit(ragdoll, 150);
    Frames(1);
    EXPECT_EQ(Coins(), 100);
    EXPECT_TRUE(registry->Npcs.empty());
    EXPECT_TRUE(ragdoll->ragdollState());
    EXPECT_FALSE(brain->enabled()) << "the ragdoll keeps its body, not its brain";
    for (const auto& body : ragdoll->bodies()) EXPECT_FALSE(body->isKinematic()) << "parts fall";
}

TEST_F(DamageTest, HeadMultiplierOnlyForThePlayersShots) {
    struct Case {
        const char* part;
        bool isPlayer, isExplosion;
        float left;
    } cases[] = {
        {"Head", true, false, 60},  {"Chest", true, false, 90}, {"Head", false, false, 90},
        {"Head", true, true, 90},  // a blast is no aimed shot, even the player's own
    };
    // Each hit is 10 on a health of 100: the head's multiplier of 4 leaves 60, and without it 90
    // remain.
    for (const Case& c : cases) {
        CharacterDamage* npc = Armed("Npc", {0, 0, 0}, true);
        PartOf(npc, c.part)->ApplyDamage(10, {0, 0, 1}, {0, 1, -5}, nullptr, c.isPlayer, c.isExplosion);
        EXPECT_EQ(npc->hitPoints, c.left) << c.part << " player " << c.isPlayer << " explosion " << c.isExplosion;
        Destroy(npc->gameObject());
        Frames(1);
    }
}

TEST_F(DamageTest, AHeadShotKillPlaysItsSoundOnceAndMaySlowTime) {
    MakePlayer({0, 0, -10});
    AudioClip crack("Test/Crack", std::vector<float>(480, 0.5f), 1, 48000);
    struct Case {
        float fromZ;
        bool isExplosion;
        bool played;
    } cases[] = {{-5, false, true}, {-20, false, false}, {-5, true, false}};
    for (const Case& c : cases) {
        CharacterDamage* npc = Armed("Npc", {0, 0, 0}, true);
        LocationDamage* head = PartOf(npc, "Head");
        head->headShot = &crack;
        // A chance of 1 takes the luck out, so slow motion depends only on the case: a player's
        // shot from 5 m gets it, one from 20 m or a blast does not.
        head->sloMoKillChance = 1.0f;
        // Even times 4 this hit takes only 40 of 100, so the NPC survives and the next one is the
        // kill.
        head->ApplyDamage(10, {0, 0, 1}, {0, 1.8f, c.fromZ}, player->transform(), true, c.isExplosion);
        EXPECT_FALSE(head->headShotState()) << "not a kill yet";
        head->ApplyDamage(500, {0, 0, 1}, {0, 1.8f, c.fromZ}, player->transform(), true, c.isExplosion);
        EXPECT_TRUE(npc->dead());
        EXPECT_EQ(head->headShotState(), c.played) << "from " << c.fromZ << " explosion " << c.isExplosion;
        EXPECT_EQ(vitals->bulletTimeActive, c.played);
        Destroy(npc->gameObject());
        // The NPC's removal takes a frame, and slow motion is then left to run out; still active,
        // it would fail the next case, which expects none.
        Frames(1);
        while (vitals->bulletTimeActive) Frames(10);
    }
}

TEST_F(DamageTest, APartWithoutItsNpcIgnoresTheHit) {
    GameObject* stray = GameObject::Create("Stray part");
    LocationDamage* part = stray->AddComponent<LocationDamage>();
    part->ApplyDamage(10, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_TRUE(Log::Contains("NPC body part hit without reference to its main AI script component"));
}

TEST_F(DamageTest, RetaliationStartsBelowSixtyFivePercent) {
    MakePlayer({0, 0, -10});
    CharacterDamage* ally = Armed("Ally", {0, 0, 0}, false, 1);
    AI* brain = BrainOf(ally);
    Frames(2);
    // Health before each hit: 100, 90, 80, 70 keep the ally calm; 60 turns it.
    for (int i = 0; i < 4; ++i) {
        // The threshold is compared with the health before the hit: the fourth takes it from 70 to
        // 60, already under 65, and the ally still stays calm.
        Hit(ally, 10, true, player->transform());
        EXPECT_FALSE(brain->playerAttacked) << "hit " << i + 1 << ", health now " << ally->hitPoints;
    }
    Hit(ally, 10, true, player->transform());
    EXPECT_TRUE(brain->playerAttacked);
    EXPECT_TRUE(brain->damaged);
    EXPECT_EQ(brain->target.get(), player->transform());
    EXPECT_EQ(ally->hitPoints, 50);
}

TEST_F(DamageTest, OnlyAnotherFactionMakesAnNpcRetarget) {
    MakePlayer({0, 0, -20});
    struct Case {
        int attackerFaction;
        bool retargets;
    } cases[] = {{2, false}, {3, true}, {1, true}};
    for (const Case& c : cases) {
        CharacterDamage* npc = Armed("Npc", {0, 0, 0}, false, 2);
        npc->hitPoints = 60;  // below 65 % of its full 100
        CharacterDamage* shooter = Armed("Shooter", {5, 0, 0}, false, c.attackerFaction);
        AI* brain = BrainOf(npc);
        // Cleared so that a match after the hit can only come from the hit itself, not from an
        // enemy the brain had picked earlier.
        brain->target = nullptr;
        brain->TargetAIComponent = nullptr;
        Hit(npc, 5, false, shooter->transform());
        EXPECT_EQ(brain->TargetAIComponent.get() == BrainOf(shooter), c.retargets) << "faction " << c.attackerFaction;
        EXPECT_TRUE(brain->damaged);
        Destroy(npc->gameObject());
        Destroy(shooter->gameObject());
        Frames(1);
    }
}

TEST_F(DamageTest, BackstabTakesThirtyTwoTimesExceptOnAKill) {
    MakePlayer({0, 0, -2});
    // The player holds a knife (a melee weapon) on the weapon holder.
    GameObject* holder = GameObject::Create("Weapons");
    holder->SetActive(false);
    GameObject* knife = GameObject::Create("Knife");
    knife->SetActive(false);
    knife->AddComponent<WeaponBehavior>()->meleeSwingDelay = 0.5f;
    auto* weapons = holder->AddComponent<PlayerWeapons>();
    // Slot 0 is empty, so currentWeapon 1 picks the knife.
    weapons->weaponOrder = {nullptr, knife};
    weapons->currentWeapon = 1;
    CameraControl::Main()->weaponObj = holder;

    struct Case {
        bool behind;
        bool isPlayer;
        float damage, hitPoints, left;
    } cases[] = {
        {true, true, 2, 100, 36},    // 100 - 32 x 2
        {false, true, 2, 100, 98},   // seen coming
        {true, false, 2, 100, 98},   // not the player's blow
        {true, true, 120, 100, 0},   // kills anyway: health 0, no multiplier needed
    };
    for (const Case& c : cases) {
        CharacterDamage* npc = Armed("Npc", {0, 0, 0}, false, 2, c.hitPoints);
        // Set straight before the hit with no frame between, so the brain cannot work the value
        // out anew from where the player stands.
        BrainOf(npc)->playerIsBehind = c.behind;
        Hit(npc, c.damage, c.isPlayer);
        EXPECT_EQ(npc->hitPoints, c.left) << "behind " << c.behind << " player " << c.isPlayer;
        // A killed NPC without a ragdoll removes itself, so only survivors are destroyed here.
        if (npc->hitPoints > 0) Destroy(npc->gameObject());
        Frames(1);
    }
    EXPECT_TRUE(vitals->bulletTimeActive) << "a backstab slows time";
}
}  // namespace
