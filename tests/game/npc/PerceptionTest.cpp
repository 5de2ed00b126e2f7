// How an NPC finds and perceives its target: factions, the sneaking player's shorter
// detection distance, the blind spot behind an unalerted guard, the wide sight after a hit.
#include "tests/game/npc/NpcArena.h"

namespace {

using eng::Vector3;

// Places a player and a few NPCs at chosen distances and angles, then checks which target an NPC
// picks, whether it sees or hears it, and when it shoots or patrols. Picking and seeing are
// separate steps: FindClosestTarget fills target by faction and distance, and CanSeeTarget then
// decides targetVisible. Some tests let the NPC run for seconds, while others set the fields by
// hand and call one of the two steps directly, so that no frame comes between the cause and the
// check. Fields left by an earlier step are cleared before such a call.
TEST_F(NpcArenaTest, TargetSearchPicksTheNearestHostileFaction) {
    MakePlayer({0, 0, -25});
    struct Case {
        int mine, other;
        bool fights;
    };
    const Case cases[] = {{1, 1, false}, {1, 2, true}, {1, 3, true}, {2, 1, true}, {2, 2, false},
                          {2, 3, true},  {3, 1, true}, {3, 2, true}, {3, 3, true},  {4, 2, false}};
    // 3 against 3 is the one same-faction fight: "hostile to everyone" except itself.
    for (const Case& c : cases) {
        // Turns the true of the 3-against-3 row into false, so Hostile has to deny that pair; the
        // other rows are expected as written.
        const bool expected = c.fights && !(c.mine == 3 && c.other == 3);
        EXPECT_EQ(NPCRegistry::Hostile(c.mine, c.other), expected) << c.mine << " vs " << c.other;
    }

    AI* me = MakeNpc("Me", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    AI* friendOfMine = MakeNpc("Friend", {1, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; });
    AI* far = MakeNpc("Far", {0, 0, 12}, 0, [](AI& a, NPCAttack&) { a.factionNum = 1; });
    AI* near = MakeNpc("Near", {0, 0, 6}, 0, [](AI& a, NPCAttack&) { a.factionNum = 3; });
    Frames(2);
    ASSERT_EQ(registry->Npcs.size(), 4u);
    // Drops any target chosen during the two frames, so that the result comes from the call below.
    me->target = nullptr;
    // Friend is nearest at 1 but shares faction 2. Among the hostile ones Near at 6 beats Far at
    // 12, and the player, also within the radius of 30, is about 25 away.
    registry->FindClosestTarget(me->gameObject(), me, me->transform()->position(), 30, me->factionNum);
    EXPECT_EQ(me->TargetAIComponent.get(), near);
    EXPECT_EQ(me->target.get(), near->transform());
    EXPECT_FLOAT_EQ(me->targetEyeHeight, near->eyeHeight);
    (void)friendOfMine;
    (void)far;

    // The player nearer than any hostile NPC wins for an enemy.
    player->transform()->SetPosition({0, 1, -3});
    // The player is now about 3 away against 6 for Near, so he takes over the target. The AI
    // handle must be emptied with it, or it would still point at Near.
    registry->FindClosestTarget(me->gameObject(), me, me->transform()->position(), 30, me->factionNum);
    EXPECT_EQ(me->target.get(), player->transform());
    EXPECT_EQ(me->TargetAIComponent.get(), nullptr);
    // The player has no AI to supply an eyeHeight, so the value is a quarter of his capsule's
    // height.
    EXPECT_FLOAT_EQ(me->targetEyeHeight, capsule->height() * 0.25f);
}

TEST_F(NpcArenaTest, ASneakingPlayerIsNoticedOnlyCloser) {
    MakePlayer({0, 0, -40});
    AI* guard = MakeNpc("Guard", {0, 0, 0}, 180, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    Frames(2);
    struct Case {
        const char* stance;
        float distance;
        bool noticed;
    };
    // attackRangeAmt 30: standing 30, crouched 0.4 × 30 = 12, prone 0.3 × 30 = 9.
    const Case cases[] = {{"stand", 29, true}, {"stand", 31, false}, {"crouch", 11.5f, true}, {"crouch", 12.5f, false},
                          {"prone", 8.5f, true}, {"prone", 9.5f, false}};
    for (const Case& c : cases) {
        // The stance string sets at most one flag; "stand" clears both, which also undoes the case
        // before.
        walker->crouched = std::string(c.stance) == "crouch";
        walker->prone = std::string(c.stance) == "prone";
        guard->target = nullptr;
        // Having heard the player lifts the stance limit, as the end of this test shows, so it
        // must be off for these cases.
        guard->heardPlayer = false;
        player->transform()->SetPosition({0, 1, -c.distance});
        registry->FindClosestTarget(guard->gameObject(), guard, guard->transform()->position(), guard->attackRangeAmt,
                                    guard->factionNum);
        EXPECT_EQ(guard->target.get() == player->transform(), c.noticed) << c.stance << " at " << c.distance;
    }
    // Once the guard has heard him, stance no longer hides him.
    walker->crouched = true;
    walker->prone = false;
    guard->target = nullptr;
    guard->heardPlayer = true;
    // At 25 he is far outside the crouched limit of 12 but inside the full 30, so only heardPlayer
    // can make the difference.
    player->transform()->SetPosition({0, 1, -25});
    registry->FindClosestTarget(guard->gameObject(), guard, guard->transform()->position(), 30, 2);
    EXPECT_EQ(guard->target.get(), player->transform());
}

TEST_F(NpcArenaTest, AnAllyIgnoresThePlayerUntilHeHurtsIt) {
    MakePlayer({0, 0, 8});
    AI* ally = MakeNpc("Ally", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 1; a.standWatch = true; });
    Seconds(2.5f);
    // The player stands 8 units straight ahead, on the near side of the arena's wall, so neither
    // distance nor direction explains the missing target.
    EXPECT_EQ(ally->target.get(), nullptr);
    EXPECT_FALSE(ally->targetVisible);

    // What a player's hit does to it (the damage handling writes these).
    ally->TargetPlayer();
    ally->playerAttacked = true;
    ally->damaged = true;
    // The time of the hit is set along with the flags, so that the ally takes it as fresh.
    ally->attackedTime = Now();
    Seconds(1.0f);
    EXPECT_EQ(ally->target.get(), player->transform());
    EXPECT_TRUE(ally->targetVisible);
}

TEST_F(NpcArenaTest, AnUnalertedGuardIsBlindBehindUnlessThePlayerSprints) {
    MakePlayer({0, 0, -8});  // behind a guard facing +z
    AI* guard = MakeNpc("Guard", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    Seconds(2.5f);
    EXPECT_EQ(guard->target.get(), player->transform());  // found by the search...
    EXPECT_FALSE(guard->targetVisible);                   // ...but not seen
    EXPECT_TRUE(guard->playerIsBehind);

    walker->sprintActive = true;
    // Called directly, so the sprint flag is judged at once, without running a frame in between.
    guard->CanSeeTarget();
    EXPECT_TRUE(guard->targetVisible);
    walker->sprintActive = false;

    // In front of it he is seen at once; beside it (cosine above -0.45) too.
    guard->targetVisible = false;
    // The guard looks along +z, so the cosine towards (6, -2) on the ground is -2 / 6.32, about
    // -0.32: slightly behind its shoulder, yet above the -0.45 limit.
    player->transform()->SetPosition({6, 1, -2});
    // The player was moved through his transform and no frame runs before the check, so the
    // physics side needs the new position now for the sight ray to meet him there.
    eng::Physics::SyncTransforms();
    guard->CanSeeTarget();
    EXPECT_TRUE(guard->targetVisible);
}

TEST_F(NpcArenaTest, AHitFromBeyondSightWidensItSixfoldForSixSeconds) {
    MakePlayer({20, 0, 25});  // 57 m away
    // The yaw of 20 points it almost exactly at the player, who lies 20 across and 53 ahead. The
    // line between them passes z = 10 at x of about 14 and has to clear the wall there.
    AI* guard = MakeNpc("Guard", {0, 0, -28}, 20, [](AI& a, NPCAttack&) {
        a.factionNum = 2;
        a.standWatch = true;
        a.shootRange = 0;  // it only looks
    });
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(guard->attackRangeAmt, 30);
    // 57 units is beyond the normal range of 30, so the search finds nobody.
    EXPECT_EQ(guard->target.get(), nullptr);

    guard->attackedTime = Now();  // hurt from far away
    guard->damaged = true;
    Seconds(1.0f);
    // Six times 30 gives 180, which takes in the 57 units to the player.
    EXPECT_FLOAT_EQ(guard->attackRangeAmt, 180);
    EXPECT_EQ(guard->target.get(), player->transform());
    EXPECT_TRUE(guard->targetVisible);
}

TEST_F(NpcArenaTest, AWallBlocksTheSightLine) {
    MakePlayer({0, 0, 20});  // the wall stands at z = 10
    AI* guard = MakeNpc("Guard", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    Seconds(2.5f);
    // The search does not ask for a clear line, so the player behind the wall still becomes the
    // target. Only the sight check fails, and sightBlocked gives the reason.
    EXPECT_EQ(guard->target.get(), player->transform());
    EXPECT_FALSE(guard->targetVisible);
    EXPECT_TRUE(guard->sightBlocked);
}

TEST_F(NpcArenaTest, LoudShotsAreHeardForSixSecondsAndSilencedOnesNot) {
    MakePlayer({0, 0, -10});  // behind the guard: it cannot see him
    WeaponBehavior* weapon = GivePlayerWeapon();
    AI* guard = MakeNpc("Guard", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    Seconds(2.0f);
    ASSERT_FALSE(guard->targetVisible);

    weapon->silentShots = true;
    // A shot at this very moment, so only silentShots can keep it from being heard.
    weapon->shootStartTime = Now();
    Seconds(0.5f);
    EXPECT_FALSE(guard->heardPlayer);
    EXPECT_FALSE(guard->targetVisible);

    weapon->silentShots = false;
    weapon->shootStartTime = Now();
    const float shot = Now();
    // Asked in the same instant as the shot, so timeout can be compared with the shot's time plus
    // 6.
    guard->CanSeeTarget();
    EXPECT_TRUE(guard->heardPlayer);
    EXPECT_NEAR(guard->timeout, shot + 6.0f, 0.02f);
    EXPECT_TRUE(guard->targetVisible);  // alerted, it turns and looks

    // Beyond listenRange a loud shot goes unheard.
    AI* far = MakeNpc("Far", {0, 0, 22}, 0, [](AI& a, NPCAttack&) {
        a.factionNum = 2;
        a.standWatch = true;
        a.listenRange = 30;
    });
    Seconds(1.5f);
    far->target = nullptr;
    // The shot is renewed because 1.5 seconds have passed; far is 32 units from the player, from z
    // = 22 to -10, against a listenRange of 30.
    weapon->shootStartTime = Now();
    far->CanSeeTarget();
    EXPECT_FALSE(far->heardPlayer);
}

TEST_F(NpcArenaTest, AnNpcShootsOnlyWithinRangeAndAimed) {
    MakePlayer({0, 0, 0});
    struct Case {
        const char* what;
        Vector3 feet;
        float yaw;
        bool shoots;
    };
    // Each guard stands where the player is in its sight; turning is switched off.
    const Case cases[] = {{"ahead at 10 m", {0, 0, -10}, 0, true},
                          {"2 degrees off", {0, 0, -10}, 2, true},
                          {"5 degrees off", {0, 0, -10}, 5, false},
                          {"ahead at 20 m, beyond shootRange", {20, 0, 0}, -90, false}};
    // The first three cases differ only in yaw, which puts the aiming tolerance between 2 and 5
    // degrees. In the last the guard faces the player squarely, so distance alone holds its fire.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AI* guard = MakeNpc("Guard", c.feet, c.yaw, [](AI& a, NPCAttack&) {
            a.factionNum = 2;
            a.standWatch = true;
            a.cancelRotate = true;
            a.runSpeed = 0.0f;  // and it stays where it is
            a.walkSpeed = 0.0f;
        });
        const float start = Now();
        Seconds(3.0f);
        // An attackTime later than start is the sign that a shot was fired during the three
        // seconds.
        EXPECT_EQ(guard->attackTime > start, c.shoots);
        // Removed before the next case, so that each guard meets the player alone.
        eng::DestroyImmediate(guard->gameObject());
    }
}

TEST_F(NpcArenaTest, ShotsComeNoCloserThanTheShootingPose) {
    MakePlayer({0, 0, 0});
    AI* guard = MakeNpc("Guard", {0, 0, -8}, 0, [](AI& a, NPCAttack&) {
        a.factionNum = 2;
        a.standWatch = true;
        a.shotDuration = 0.5f;
    });
    Frames(2);
    const float health = vitals->hitPoints;
    std::vector<float> shots;
    float last = guard->attackTime;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        // attackTime changes with a shot, so comparing it after every single frame catches each
        // change, and Now() notes when it was seen.
        if (guard->attackTime != last) shots.push_back(Now());
        last = guard->attackTime;
    }
    // Three shots give two gaps to measure; with fewer than two the loop below would pass without
    // checking anything.
    ASSERT_GE(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i)
        EXPECT_GE(shots[i] - shots[i - 1], guard->delayShootTime + guard->shotDuration);
    EXPECT_LT(vitals->hitPoints, health);  // and they hit him
}

TEST_F(NpcArenaTest, APatrolOfOneWaypointGuardsIt) {
    auto* route = eng::GameObject::Create("Route");
    auto* point = eng::GameObject::Create("Point");
    // The point is a child of the route before the WaypointGroup is added, so the group never
    // exists without it.
    point->transform()->SetParent(route->transform(), false);
    point->transform()->SetLocalPosition({6, 0, 4});
    auto* group = route->AddComponent<WaypointGroup>();
    AI* npc = MakeNpc("Patrol", {0, 0, 0}, 0, [group](AI& a, NPCAttack&) {
        a.factionNum = 2;
        a.waypointGroup = group;
        a.walkSpeed = 3.0f;
    });
    // The waypoint is about 7.2 units away, some 2.4 seconds at a speed of 3, which leaves time to
    // settle.
    Seconds(6.0f);
    EXPECT_LE(Vector3::Distance(npc->transform()->position(), {6, 0, 4}), npc->pickNextDestDist);
    // Reaching the only waypoint makes it the guard post; height is left out of the comparison.
    EXPECT_EQ(npc->startPosition.x, 6.0f);
    EXPECT_EQ(npc->startPosition.z, 4.0f);
    EXPECT_FLOAT_EQ(npc->speedAmt, 0.0f);
    // Taken away from it, it walks back as a guard does.
    npc->agent->Warp({-4, 0, -4});
    Seconds(6.0f);
    EXPECT_LE(Vector3::Distance(npc->transform()->position(), {6, 0, 4}), npc->pickNextDestDist);
}

TEST_F(NpcArenaTest, APatrolGoesToTheLastWaypointAndBack) {
    auto* route = eng::GameObject::Create("Route");
    for (int i = 0; i < 3; ++i) {
        auto* p = eng::GameObject::Create("P");
        p->transform()->SetParent(route->transform(), false);
        p->transform()->SetLocalPosition({float(i) * 5, 0, 0});
    }
    auto* group = route->AddComponent<WaypointGroup>();
    AI* npc = MakeNpc("Patrol", {0, 0, 0}, 0, [group](AI& a, NPCAttack&) { a.waypointGroup = group; });
    Idle(npc);
    std::vector<int> order;
    eng::Transform* wp = group->At(0);
    int index = 0;
    for (int i = 0; i < 6; ++i) {
        wp = npc->PickNextWaypoint(wp, index);
        // Turns the returned waypoint back into its index, which the next call needs together with
        // the waypoint.
        for (int k = 0; k < group->Count(); ++k)
            if (group->At(k) == wp) index = k;
        order.push_back(index);
    }
    // The route turns round at both ends without naming an end twice: from 0 out to 2, back to 0,
    // and out again.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 0, 1, 2}));
}

TEST_F(NpcArenaTest, SightRaysKeepToTheCrowdsBudgetPerFrame) {
    MakePlayer({0, 0, 8});
    // With no rays to hand out the guard can still pick its target, since the search needs none,
    // but it cannot confirm that it sees him.
    registry->sightRaysPerFrame = 0;
    AI* guard = MakeNpc("Guard", {0, 0, 0}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    Seconds(2.5f);
    EXPECT_EQ(guard->target.get(), player->transform());
    EXPECT_FALSE(guard->targetVisible) << "no ray granted: the last answer stands";

    registry->sightRaysPerFrame = 2;
    Frames(1);
    EXPECT_TRUE(registry->TakeSightRay());
    EXPECT_TRUE(registry->TakeSightRay());
    // The budget of 2 was used up by the two calls above, so the third in the same frame is
    // refused.
    EXPECT_FALSE(registry->TakeSightRay());
    Frames(1);
    EXPECT_TRUE(registry->TakeSightRay());  // a new frame, a new budget
    Seconds(1.0f);
    EXPECT_TRUE(guard->targetVisible);
}

}  // namespace
