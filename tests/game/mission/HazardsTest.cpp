#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "game/mission/HazardVolumes.h"
#include "game/npc/CharacterDamage.h"
#include "tests/game/mission/MissionWorld.h"

using namespace eng;

namespace {
class HazardsTest : public MissionWorld {};
}  // namespace

// Under the map's edge: each fall into the volume fails the mission again; nobody else does.
TEST_F(HazardsTest, FallingOutOfTheWorldFailsTheMissionEachTime) {
    Volume("Void", {0, -20, 0}, {10, 10, 10})->AddComponent<GameOverTrigger>();
    Thing("Crate", "Untagged", {0, -20, 0});
    MakePlayer({0, 5, 0});
    Frames(3);
    EXPECT_EQ(Failures(), 0) << "a crate is not the player";
    MovePlayer({0, -20, 0});
    Frames(3);
    EXPECT_EQ(hud->missionFailedReasonText->text, "You fall from environment");
    EXPECT_EQ(Failures(), 1);
    MovePlayer({0, 5, 0});
    Frames(3);
    MovePlayer({0, -20, 0});
    Frames(3);
    EXPECT_EQ(Failures(), 2);
    Seconds(1.6);
    EXPECT_TRUE(Open("LostPanel"));
}

// killInvulnerable takes the player's invulnerability away before the fatal hit; without
// it the hit leaves an invulnerable player standing. A strong character (500 points, above
// the 200 cap) dies as surely as a weak one.
TEST_F(HazardsTest, APitKillsThePlayerAndSwitchesBodiesOff) {
    struct Case {
        const char* what;
        bool invulnerable, killInvulnerable;
        float hitPoints;
        bool dies;
    } cases[] = {
        {"invulnerable, killInvulnerable", true, true, 100, true},
        {"invulnerable, not killInvulnerable", true, false, 100, false},
        {"vulnerable, not killInvulnerable", false, false, 100, true},
        {"a strong character", false, true, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto* pit = Volume("Pit", {0, -3, 0}, {4, 2, 4})->AddComponent<InstantDeathCollider>();
        pit->killInvulnerable = c.killInvulnerable;
        MakePlayer({0, 5, 0}, c.hitPoints);
        vitals->invulnerable = c.invulnerable;
        MovePlayer({0, -3, 0});
        Frames(3);
        EXPECT_EQ(vitals->hitPoints < 1, c.dies) << vitals->hitPoints;
        EXPECT_EQ(vitals->invulnerable, c.invulnerable && !c.killInvulnerable);
        EXPECT_TRUE(player->activeSelf()) << "the player is killed, not switched off";
        TearDown();
    }
    SetUp();
    Volume("Pit", {0, -3, 0}, {4, 2, 4})->AddComponent<InstantDeathCollider>();
    GameObject* crate = Thing("Crate", "Untagged", {0, 5, 0});
    GameObject* wall = GameObject::Create("Wall");  // no body: level geometry stays
    wall->transform()->SetPosition({0, -3, 0});
    wall->AddComponent<SphereCollider>();
    Frames(2);
    crate->transform()->SetPosition({0, -3, 0});
    Frames(3);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_TRUE(wall->activeSelf());
}

// The defaults: 1 point every 1.75 s while the player stays, from the first moment inside.
TEST_F(HazardsTest, ADamageZoneTicksEveryDelayWhileThePlayerStays) {
    Volume("Fire", {0, 0, 0}, {4, 4, 4})->AddComponent<DamageZone>();
    MakePlayer({10, 0, 0});
    Seconds(2.0);  // the zone's clock is open long before the player comes
    MovePlayer({0, 0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 99);
    Seconds(1.7);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 99) << "not before 1.75 s";
    Seconds(0.1);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 98);
    Seconds(3.5);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 96);
    MovePlayer({10, 0, 0});
    Seconds(3.5);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 96) << "outside nothing ticks";
}

// One clock for everybody inside: a tick on an NPC standing in the fire delays the
// player's next tick, and together they lose what one alone would have lost.
TEST_F(HazardsTest, AnNpcInTheZoneMakesThePlayersTicksRarer) {
    Volume("Fire", {0, 0, 0}, {4, 4, 4})->AddComponent<DamageZone>();
    MakePlayer({10, 0, 0});
    Seconds(1.0);
    GameObject* npcGo = Thing("Npc", "Untagged", {1, 0, 0});
    npcGo->layer = DamageZone::kNpcLayer;
    auto* npc = npcGo->AddComponent<CharacterDamage>();
    npc->hitPoints = 100;
    Frames(3);
    EXPECT_FLOAT_EQ(npc->hitPoints, 99);
    Seconds(1.0);
    MovePlayer({-1, 0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 100) << "alone the player would have lost 1 at once";
    Seconds(5.5);  // ticks 1.75, 3.5 and 5.25 s after the NPC's first
    EXPECT_FLOAT_EQ((100 - vitals->hitPoints) + (99 - npc->hitPoints), 3);
}
