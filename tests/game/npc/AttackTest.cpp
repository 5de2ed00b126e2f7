// An NPC's gun: where a shot goes, how long a burst runs, what a hit deals.
#include <set>

#include "tests/game/npc/NpcArena.h"

namespace {

using eng::Vector3;

// Checks an NPC's gun by firing it by hand and reading back the aim point, the shot count and the
// health the target lost. The fixture puts a player and a shooter into the arena, stops the
// shooter's own behaviour and makes the player its target. Each test then sets a last known
// position with AimAt, which also lets time pass, and calls Fire; the burst tests step further
// frames while the gun shoots on.
class NpcAttackTest : public NpcArenaTest {
protected:
    // A shooter at the origin facing +z whose behaviour is stopped: the test aims it.
    void SetUp() override {
        NpcArenaTest::SetUp();
        MakePlayer({0, 0, 10});
        shooter = MakeNpc("Shooter", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
        gun = shooter->NPCAttackComponent.get();
        // The frames come before Idle so the behaviour is already running when its coroutines are
        // stopped; otherwise it could start afterwards and overwrite the aim a test sets.
        Frames(2);
        Idle(shooter);
        shooter->TargetPlayer();
    }
    // The last known position of the target, and a few frames so the gun is ready again.
    void AimAt(Vector3 last) {
        shooter->lastVisibleTargetPosition = last;
        Frames(10);
    }

    AI* shooter = nullptr;
    NPCAttack* gun = nullptr;
};

TEST_F(NpcAttackTest, PointBlankShotsGoExactlyToTheLastKnownPosition) {
    gun->inaccuracy = 0.5f;
    for (int i = 0; i < 20; ++i) {
        const Vector3 last{0.3f, 1.0f, 2.0f};  // 2.2 m away
        AimAt(last);
        gun->Fire();
        EXPECT_EQ(gun->targetPos().x, last.x);
        EXPECT_EQ(gun->targetPos().y, last.y);
        EXPECT_EQ(gun->targetPos().z, last.z);
    }
    // Farther away the shots scatter within inaccuracy on each axis.
    bool scattered = false;
    for (int i = 0; i < 20; ++i) {
        const Vector3 last{0, 1, 8};
        AimAt(last);
        gun->Fire();
        // A far shot is raised by the target's eye height, so subtracting it leaves only the
        // random part: with last.y 1, an aim height of 1 + eye height + 0.2 gives off.y 0.2.
        Vector3 off = gun->targetPos() - last - Vector3{0, shooter->targetEyeHeight, 0};
        EXPECT_LE(std::abs(off.x), 0.5f);
        EXPECT_LE(std::abs(off.y), 0.5f);
        EXPECT_LE(std::abs(off.z), 0.5f);
        scattered |= off.sqrMagnitude() > 1e-4f;
    }
    EXPECT_TRUE(scattered);
}

TEST_F(NpcAttackTest, ACrouchedOrPronePlayerIsAimedAtWithoutTheEyeHeight) {
    gun->inaccuracy = 0.0f;
    const Vector3 last{0, 1, 8};
    struct Case {
        bool crouched, prone;
        float raise;
    };
    const Case cases[] = {{false, false, capsule->height() * 0.25f}, {true, false, 0.0f}, {false, true, 0.0f}};
    for (const Case& c : cases) {
        walker->crouched = c.crouched;
        walker->prone = c.prone;
        AimAt(last);
        gun->Fire();
        EXPECT_NEAR(gun->targetPos().y, last.y + c.raise, 1e-5f) << c.crouched << c.prone;
    }
}

TEST_F(NpcAttackTest, ABurstOfThreeAndUpToOneRandomGivesThreeOrFourShots) {
    gun->burstShots = 3;
    // The random addition stays below this value: 2 adds 0 or 1, so a burst has three or four
    // shots and never five.
    gun->randomShots = 2;
    AimAt(player->transform()->position());
    std::set<int> counts;
    for (int burst = 0; burst < 16; ++burst) {
        int shots = 0, last = 0;
        float lastShot = -1.0f;
        gun->Fire();
        for (int f = 0; f < 60 && !gun->doneShooting(); ++f) {
            if (gun->shotsFired() != last) {
                ++shots;
                const float now = Now();
                if (lastShot >= 0) EXPECT_GE(now - lastShot + 1e-4f, gun->fireRate);
                lastShot = now;
            }
            last = gun->shotsFired();
            Frames(1);
        }
        counts.insert(shots);
        Frames(10);
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4}));
}

TEST_F(NpcAttackTest, ABurstEndsWhenTheTargetDies) {
    AI* enemy = MakeNpc("Enemy", {0, 0, 6}, 180, [](AI& a, NPCAttack&) { a.factionNum = 1; a.standWatch = true; });
    Frames(2);
    Idle(enemy);
    shooter->TargetNPC(enemy);
    // Thirty shots keep the burst running past the 12 frames (0.2 s) below, so it is the enemy's
    // death that ends it.
    gun->burstShots = 30;
    AimAt(enemy->TargetAimPoint());
    gun->Fire();
    Frames(12);
    const int before = gun->shotsFired();
    EXPECT_GT(before, 1);
    enemy->SetEnabled(false);  // what death does to its brain
    Frames(1);
    EXPECT_TRUE(gun->doneShooting());
    Frames(30);
    EXPECT_EQ(gun->shotsFired(), 0);
}

TEST_F(NpcAttackTest, EveryHitDealsBetweenOnceAndTwiceTheDamage) {
    gun->inaccuracy = 0.0f;
    // Forty hits of at most 20 take 800, so the player outlives the loop and no hit is cut short
    // by death.
    vitals->hitPoints = 2000;
    float low = 1e9f, high = 0;
    for (int i = 0; i < 40; ++i) {
        AimAt(player->transform()->position());
        const float before = vitals->hitPoints;
        gun->Fire();
        ASSERT_TRUE(gun->hitObject());
        const float dealt = before - vitals->hitPoints;
        EXPECT_NEAR(dealt, gun->damageAmt(), 1e-3f);
        low = std::min(low, dealt);
        high = std::max(high, dealt);
    }
    EXPECT_GE(low, 10.0f);
    EXPECT_LE(high, 20.0f);
    EXPECT_LT(low, 13.0f);  // the whole range is used
    EXPECT_GT(high, 17.0f);
}

TEST_F(NpcAttackTest, FireWithinTheFireRateFiresNothing) {
    AimAt(player->transform()->position());
    gun->fireRate = 0.5f;
    gun->Fire();
    EXPECT_EQ(gun->shotsFired(), 1);
    Frames(1);  // the single shot's burst is over
    Frames(6);
    gun->Fire();  // 0.1 s later
    // Seven frames are about 0.12 s, under the fire rate of 0.5 s; with the 30 frames below it is
    // 37, about 0.62 s, and the gun fires again.
    EXPECT_EQ(gun->shotsFired(), 0);
    Frames(30);
    gun->Fire();
    EXPECT_EQ(gun->shotsFired(), 1);
}

}  // namespace
