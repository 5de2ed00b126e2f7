// The shipped soldier and officer: they build without a content problem, stand on the
// nav mesh with their brain, gun and damage wired, and their body is a ragdoll on the NPC
// layer with a head that takes four times the player's damage.
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "tests/game/npc/NpcArena.h"

namespace {

TEST_F(NpcArenaTest, SoldierAndOfficerPrefabsAreArmedRagdolls) {
    MakePlayer({0, 0, -20});
    struct Case {
        const char* prefab;
        int faction;
    };
    for (const Case c : {Case{"NPC/Soldier", 2}, Case{"NPC/Officer", 1}}) {
        SCOPED_TRACE(c.prefab);
        eng::Log::Clear();
        eng::GameObject* go = eng::Instantiate(eng::Resources::Load(c.prefab));
        ASSERT_NE(go, nullptr);
        go->transform()->SetPosition({c.faction * 3.0f, 0, 0});
        Frames(3);
        for (const std::string& line : eng::Log::Lines()) EXPECT_EQ(line.find(".json"), std::string::npos) << line;
        EXPECT_FALSE(eng::Log::Contains("Navmesh"));
        AI* ai = go->GetComponent<AI>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->factionNum, c.faction);
        ASSERT_TRUE(ai->agent);
        EXPECT_TRUE(ai->agent->isOnNavMesh());
        ASSERT_TRUE(ai->NPCAttackComponent);
        EXPECT_TRUE(ai->NPCAttackComponent->muzzleFlash);
        EXPECT_FALSE(ai->NPCAttackComponent->muzzleFlash->enabled());
        EXPECT_TRUE(ai->CharacterDamageComponent);

        Idle(ai);  // the test drives the animator now
        auto* animator = go->GetComponent<eng::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasParameter("AnimState"));
        EXPECT_TRUE(animator->HasParameter("Attack"));
        for (int state = 0; state < 4; ++state) {
            animator->SetInteger("AnimState", state);
            Frames(40);  // a running fade ends, then the new one
            const char* names[] = {"Idle", "Walk", "Run", "Shoot"};
            EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(names[state])) << names[state];
        }

        auto parts = go->GetComponentsInChildren<LocationDamage>(true);
        EXPECT_EQ(parts.size(), 7u);  // pelvis, torso, head, two arms, two legs
        for (LocationDamage* p : parts) {
            EXPECT_EQ(p->gameObject()->layer, 13);
            EXPECT_TRUE(p->gameObject()->CompareTag("Flesh"));
            EXPECT_FLOAT_EQ(p->damageMultiplier, p->gameObject()->name == "Head" ? 4.0f : 1.0f);
            EXPECT_EQ(p->AIComponent.get(), ai) << "a part knows its NPC before the first hit asks";
        }
        EXPECT_TRUE(go->GetComponent<CharacterDamage>()->hasRagdoll());
        eng::DestroyImmediate(go);
    }
}

}  // namespace
