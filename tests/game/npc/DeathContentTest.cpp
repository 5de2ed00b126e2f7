// The soldiers as content die: the ragdoll soldier falls as one jointed figure from a
// head shot, the dead-body variant leaves its body and its rifle behind.
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/game/npc/NpcFixture.h"

using namespace eng;

namespace {
// Kills soldiers built from the content's prefabs and checks what lies on the floor afterwards.
// One dies by a head shot and keeps its own object as a jointed ragdoll; the other is destroyed
// and leaves a separate body and rifle in its place. Both tests let the prefab run for 30 frames
// before the shot, then step a frame for death to take effect and two seconds for the fall.
class DeathContentTest : public NpcFixture {
protected:
    GameObject* Soldier(const char* prefab, Vector3 at) {
        GameObject* npc = Instantiate(Resources::Load(prefab));
        npc->transform()->SetPosition(at);
        return npc;
    }
    static Transform* Part(GameObject* root, const std::string& name) {
        // Passing true includes inactive children, so a part that death switched off, such as the
        // held gun, is still found.
        for (Transform* t : root->GetComponentsInChildren<Transform>(true))
            if (t->gameObject()->name == name) return t;
        return nullptr;
    }
    static GameObject* Named(const std::string& name) { return GameObject::Find(name); }
};

TEST_F(DeathContentTest, AHeadShotDropsTheRagdollSoldierAsOneFigure) {
    MakePlayer({0, 0, -8});
    GameObject* npc = Soldier("NPC/Soldier", {0, 0, 0});
    Frames(30);
    auto* damage = npc->GetComponent<CharacterDamage>();
    ASSERT_TRUE(damage->hasRagdoll());
    Transform* head = Part(npc, "Head");
    head->GetComponent<LocationDamage>()->ApplyDamage(30, {0, 0, 1}, {0, 1.6f, -8}, player->transform(), true, false);
    EXPECT_EQ(damage->hitPoints, 0) << "30 on the head is 120";
    Frames(1);
    EXPECT_TRUE(damage->ragdollState());
    EXPECT_EQ(Coins(), 100);
    EXPECT_NE(head->GetComponent<CharacterJoint>(), nullptr) << "joined to the torso at death";
    EXPECT_FALSE(Part(npc, "Gun")->gameObject()->activeSelf()) << "the held gun goes";
    // Measured right after death as the reference: after two seconds of falling, the head may be
    // at most 0.15 m nearer or farther, so a joint that gave way shows.
    const float neck = Vector3::Distance(head->position(), Part(npc, "Torso")->position());
    Seconds(2.0f);
    EXPECT_LT(Part(npc, "Pelvis")->position().y, 0.5f) << "the figure is down";
    EXPECT_NEAR(Vector3::Distance(head->position(), Part(npc, "Torso")->position()), neck, 0.15f)
        << "and the head still on its shoulders";
}

TEST_F(DeathContentTest, TheDeadBodyVariantLeavesItsBodyAndItsRifle) {
    MakePlayer({0, 0, -8});
    GameObject* npc = Soldier("NPC/SoldierNoRagdoll", {0, 0, 0});
    Frames(30);
    Handle<GameObject> alive = npc;
    auto* damage = npc->GetComponent<CharacterDamage>();
    EXPECT_FALSE(damage->hasRagdoll()) << "the templates inside it are no parts of it";
    // Struck on the NPC itself rather than on a part, so no body-part multiplier applies.
    damage->ApplyDamage(150, {0, 0, 1}, {0, 1.5f, -8}, player->transform(), true, false);
    Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Coins(), 0) << "coins only for ragdolls";
    GameObject* body = Named("DeadBody(Clone)");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(Named("GunDrop(Clone)"), nullptr) << "the rifle lies where he fell";
    EXPECT_TRUE(body->GetComponent<RemoveBody>()->enabled()) << "the soldier's bodies go after a while";
    Seconds(2.0f);
    EXPECT_LT(Part(body, "Pelvis")->position().y, 0.5f);
    Seconds(14.0f);
    // Looked up by name again, since body points to an object that should be destroyed by now,
    // some 16 s after the shot.
    EXPECT_EQ(Named("DeadBody(Clone)"), nullptr) << "gone after bodyStayTime";
}
}  // namespace
