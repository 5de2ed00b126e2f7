// The shipped props load cleanly and are wired as the game expects.
#include "PropsFixture.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/GrenadeObject.h"
#include "game/props/MineExplosion.h"
#include "game/props/PooledEffect.h"
#include "game/props/ShellEjection.h"

using namespace eng;

namespace {
class PropContentTest : public PropsFixture {};
}  // namespace

// Goes through the prefabs by content path, making an instance of each, so that problems in
// building the objects show up as well as a missing file. A new shipped prop has to be added to
// the list by hand.
TEST_F(PropContentTest, EveryPropPrefabLoadsWithoutProblems) {
    for (const char* path : {"Props/Crate", "Props/ExplosiveBarrel", "Props/Mine", "Props/AppleTree", "Props/ShellCasing",
                             "Props/FragGrenade", "Props/Explosion"}) {
        SCOPED_TRACE(path);
        auto prefab = Resources::Load(path);
        ASSERT_TRUE(prefab);
        GameObject* go = Instantiate(prefab);
        ASSERT_TRUE(go);
        EXPECT_EQ(TemplateProblems(), "");
    }
}

TEST_F(PropContentTest, ShippedCrateBarrelAndTreeAreWired) {
    Floor();
    auto* pool = Pool({});
    pool->objRegistry.push_back(PoolEntry{});
    pool->objRegistry[0].prefab = "Props/Explosion";
    pool->objRegistry[0].poolSize = 2;
    // The entry is pushed after the empty pool woke, so it must be filled here. It also has to
    // exist before the barrel's first frames, in which the barrel looks up its effect by prefab
    // path and gets index 0.
    pool->FillEntry(0);

    GameObject* crate = Instantiate(Resources::Load("Props/Crate"));
    crate->transform()->SetPosition({0, 0.5f, 0});
    auto* breakable = crate->GetComponent<BreakableObject>();
    ASSERT_TRUE(breakable && breakable->debrisObj);
    EXPECT_FALSE(breakable->debrisObj->activeSelf());

    GameObject* barrel = Instantiate(Resources::Load("Props/ExplosiveBarrel"));
    barrel->transform()->SetPosition({1.5f, 0.45f, 0});
    auto* explosive = barrel->GetComponent<ExplosiveObject>();
    GameObject* tree = Instantiate(Resources::Load("Props/AppleTree"));
    // The tree stands 3.5 m from the barrel and the crate 1.5 m, so one blast has to reach both.
    tree->transform()->SetPosition({1.5f, 0, -3.5f});
    AppleFall* apples = tree->GetComponentInChildren<AppleFall>();
    ASSERT_TRUE(apples);
    ASSERT_EQ(apples->apples.size(), 4u);
    Frames(2);
    EXPECT_EQ(explosive->blast.effectPoolIndex, 0) << "found by its prefab";

    explosive->ApplyDamage(100);
    // Half a second must cover the barrel's delay as well as the damage to the crate and the tree.
    Frames(30);
    EXPECT_TRUE(explosive->exploded());
    EXPECT_TRUE(breakable->broken()) << "the barrel's blast breaks the crate beside it";
    EXPECT_GT(apples->fallen(), 0) << "and shakes an apple down";
    EXPECT_EQ(LiveCopies(pool, 0), 1);
}
