// Friendly followers: the player's use press on an officer that takes commands makes it
// follow him or stay, and a use press into the open sends the followers there, with one
// voice answering for the group.
#include "engine/audio/AudioClips.h"
#include "engine/input/VirtualInput.h"
#include "tests/game/npc/NpcArena.h"

namespace {

using eng::Vector3;

class FollowerTest : public NpcArenaTest {
protected:
    static void Use() {
        eng::VirtualInput::SetButtonDown("Use");
        Frames(1);
        eng::VirtualInput::SetButtonUp("Use");
        Frames(1);
    }
    AI* Follower(const std::string& name, Vector3 at) {
        return MakeNpc(name, at, 180, [](AI& a, NPCAttack&) {
            a.factionNum = 1;
            a.followOnUse = true;
            a.walkSpeed = 2.0f;
        });
    }
};

TEST_F(FollowerTest, AUsePressMakesAnOfficerFollowOrStay) {
    MakePlayer({0, 0, 0});  // looking along +z at the officer's chest
    AI* officer = Follower("Officer", {0, 0, 1.6f});
    Frames(3);
    Use();
    EXPECT_TRUE(officer->followPlayer);
    Use();  // within half a second: counted, not obeyed
    EXPECT_TRUE(officer->followPlayer);
    Seconds(0.6f);
    Use();
    EXPECT_FALSE(officer->followPlayer);
    EXPECT_NEAR(officer->startPosition.z, officer->transform()->position().z, 1e-3f);

    // Following, it keeps up with the player.
    Seconds(0.6f);
    Use();
    ASSERT_TRUE(officer->followPlayer);
    player->transform()->SetPosition({8, 1, -8});
    player->GetComponent<eng::Rigidbody>()->SetPosition({8, 1, -8});
    Seconds(8.0f);
    EXPECT_LE(Vector3::Distance(officer->transform()->position(), {8, 0, -8}), 2.0f * officer->pickNextDestDist);
}

TEST_F(FollowerTest, AMoveOrderSendsTheFollowersWithOneVoice) {
    MakePlayer({0, 0, -20});
    eng::AudioClip* clip = eng::AudioClips::Load("Sounds/Talk1");
    AI* first = Follower("First", {-2, 0, 0});
    AI* second = Follower("Second", {2, 0, 0});
    AI* standing = Follower("Standing", {0, 0, 4});
    AI* enemy = MakeNpc("Enemy", {-26, 0, 26}, 0, [](AI& a, NPCAttack&) { a.factionNum = 2; a.standWatch = true; });
    Frames(2);
    for (AI* a : {first, second}) {
        a->followPlayer = true;
        a->moveToFx1 = a->moveToFx2 = clip;
    }
    standing->moveToFx1 = clip;
    const Vector3 point{5, 0, 5};
    registry->gameObject()->SendMessage("MoveFolowingNpcs", point);
    for (AI* a : {first, second}) {
        EXPECT_EQ(a->startPosition.x, point.x);
        EXPECT_EQ(a->startPosition.z, point.z);
        EXPECT_TRUE(a->orderedMove);
        EXPECT_FALSE(a->followPlayer);
    }
    EXPECT_FALSE(standing->orderedMove);
    EXPECT_FALSE(enemy->orderedMove);
    // Only one of the two answers, flat, in its own voice.
    const int spoke = (first->voice()->clip == clip) + (second->voice()->clip == clip);
    EXPECT_EQ(spoke, 1);
    AI* speaker = first->voice()->clip == clip ? first : second;
    EXPECT_EQ(speaker->voice()->spatialBlend, 0.0f);
    EXPECT_EQ(standing->voice()->clip, nullptr);
    // Ordered, they run there.
    Seconds(4.0f);
    EXPECT_LE(Vector3::Distance(first->transform()->position(), point), first->pickNextDestDist + 0.5f);
}

}  // namespace
