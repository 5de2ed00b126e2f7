/*
 * Checks how damage spreads between props and what it leaves behind. A test builds props as
 * one-metre boxes with a damage component, hits one of them, steps frames until its delay or fuse
 * has run out, and then reads state flags and remaining hit points. One explosion can arm a
 * neighbouring barrel or trigger a mine, so a chain unfolds over frames and the waits follow that
 * order. Blast distances count to the nearest surface: a box centred 4.5 m away is 4 m off.
 */
#include <gtest/gtest.h>

// Props that shots and blasts reach: the crate's break, the barrels' chain, the blast's
// falloff, shield and push, the mine's two ways off, and the apples.
#include "PropsFixture.h"
#include "engine/core/GameObject.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/MineExplosion.h"
#include "game/npc/CharacterDamage.h"
#include "game/props/Explosion.h"
#include "game/props/GrenadeObject.h"

using namespace eng;

namespace {

class PropsTest : public PropsFixture {
protected:
    // A crate with three pieces of debris waiting inside it.
    static BreakableObject* Crate(Vector3 at) {
        auto* crate = Prop<BreakableObject>("Crate", at);
        crate->gameObject()->AddComponent<MeshRenderer>();
        auto* debris = GameObject::Create("Debris");
        debris->transform()->SetParent(crate->transform(), false);
        for (int i = 0; i < 3; ++i) {
            auto* piece = GameObject::Create("Piece");
            piece->transform()->SetParent(debris->transform(), false);
            // For i = 0, 1, 2 the pieces sit at x = −0.3, 0 and 0.3. At 0.2 wide they leave gaps
            // of 0.1, so they do not start out overlapping.
            piece->transform()->SetLocalPosition({float(i) * 0.3f - 0.3f, 0, 0});
            piece->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            piece->AddComponent<Rigidbody>();
        }
        debris->SetActive(false);
        crate->debrisObj = debris;
        return crate;
    }
};

}  // namespace

TEST_F(PropsTest, CrateBreaksAtItsHealthAndLetsItsDebrisGoOnce) {
    BreakableObject* crate = Crate({0, 0.5f, 0});
    GameObject* debris = crate->debrisObj.get();
    Frames(1);
    // A crate starts with 40 hit points: 39 leaves it whole with 1 left, and the next single point
    // breaks it. Damage adds up across calls.
    crate->ApplyDamage(39.0f);
    EXPECT_FALSE(crate->broken());
    EXPECT_FALSE(debris->activeSelf());
    crate->ApplyDamage(1.0f);
    EXPECT_TRUE(crate->broken());
    EXPECT_TRUE(debris->activeSelf());
    EXPECT_FALSE(crate->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(crate->GetComponent<MeshRenderer>()->enabled());
    // Further hits change nothing: the pieces were let go once.
    crate->ApplyDamage(100.0f);
    // The extra 100 must not push the count below zero.
    EXPECT_EQ(crate->hitPoints, 0.0f);
    Frames(2);
    for (auto* piece : debris->GetComponentsInChildren<Rigidbody>())
        EXPECT_GT(piece->velocity().magnitude(), 0.1f) << "flung out";
    // After their lifetime the pieces are put away.
    crate->debrisLifetime = 0.5f;
    // 40 frames are about 0.67 s, past the 0.5 s lifetime. That value was set after the break, so
    // the crate has to read the field while the pieces lie there, not store it when they are let
    // go.
    Frames(40);
    EXPECT_FALSE(debris->activeSelf());
}

TEST_F(PropsTest, BarrelChainSetsOffItsNeighbourOnceAndNeverLoops) {
    ExplosiveObject* a = Prop<ExplosiveObject>("Barrel A", {0, 0.5f, 0});
    ExplosiveObject* b = Prop<ExplosiveObject>("Barrel B", {2, 0.5f, 0});
    ExplosiveObject* far = Prop<ExplosiveObject>("Barrel far", {30, 0.5f, 0});
    Frames(1);
    // 25 is more than the barrel's 20 hit points. With the second argument left out the shot
    // counts as the player's, which the last check of this test relies on.
    a->ApplyDamage(25.0f);
    EXPECT_TRUE(a->armed());
    EXPECT_FALSE(a->exploded()) << "goes off after its delay, not inside the damage call";
    // The cast drops the fraction of a frame, so two frames are added to be sure the delay has
    // passed. The surplus must stay shorter than the neighbour's own delay, or b would already be
    // gone when it is checked below.
    Frames(int(a->detonationDelay / kFrame) + 2);
    EXPECT_TRUE(a->exploded());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->armed());
    EXPECT_FALSE(b->exploded());
    Frames(int(b->detonationDelay / kFrame) + 2);
    EXPECT_TRUE(b->exploded());
    EXPECT_FALSE(far->armed());
    EXPECT_EQ(far->hitPoints, 20.0f);
    EXPECT_TRUE(b->armedByPlayer()) << "a shot of the player's set the chain off";
}

TEST_F(PropsTest, AChainAnNpcSetOffStaysTheNpcsDoing) {
    ExplosiveObject* a = Prop<ExplosiveObject>("Barrel A", {0, 0.5f, 0});
    ExplosiveObject* b = Prop<ExplosiveObject>("Barrel B", {2, 0.5f, 0});
    MineExplosion* mine = Prop<MineExplosion>("Mine", {0, 0.05f, 2});
    Frames(1);
    // The false has to travel with the blast: b is armed by a's explosion, not by this call, and
    // must still report that the player did not do it.
    a->ApplyDamage(25.0f, false);  // an NPC's stray bullet
    Frames(int(a->detonationDelay / kFrame) + 2);
    ASSERT_TRUE(a->exploded());
    EXPECT_TRUE(b->armed());
    EXPECT_FALSE(b->armedByPlayer());
    EXPECT_TRUE(mine->triggered());
    Frames(int(b->detonationDelay / kFrame) + 2);
    EXPECT_TRUE(b->exploded());
    EXPECT_TRUE(mine->exploded());
}

TEST_F(PropsTest, GrenadeGoesOffAtItsFuseAndHurtsByDistanceThroughTheSameCalls) {
    Floor();
    auto* effect = GameObject::Create("Explosion");
    auto* proto = GameObject::Create("Grenade");
    proto->AddComponent<SphereCollider>()->SetRadius(0.1f);
    proto->AddComponent<Rigidbody>();
    auto* g = proto->AddComponent<GrenadeObject>();
    // Set on the template before the pool is filled, so that the copies carry it. Index 0 is the
    // effect's place in the list passed to Pool, and the grenade itself is entry 1.
    g->blast.effectPoolIndex = 0;
    ObjectPool* pool = Pool({{effect, 2}, {proto, 2}});

    // The capsule's radius is 0.5, so 3.5 − 0.5 leaves 3 m. Player also steps a frame before it
    // sets the 100 hit points.
    FPSPlayer* player = Player({-3.5f, 0, 0});                                   // nearest point 3 m off
    // 1000 hit points keep the crate from breaking, so the whole loss can be read off and compared
    // with the falloff.
    auto* crate = Prop<BreakableObject>("Crate", {4.5f, 0.5f, 0});               // 4 m off
    crate->hitPoints = 1000.0f;
    auto* hidden = Prop<BreakableObject>("Crate behind a wall", {0, 0.5f, 4.5f});  // 4 m, shielded
    // The wall spans x from −2 to 2, y from 0 to 2 and z from 1.85 to 2.15, which covers the
    // straight lines from the grenade to the crate behind it.
    Block("Wall", {0, 1, 2}, {4, 2, 0.3f});
    auto* outside = Prop<ExplosiveObject>("Barrel", {0, 0.5f, -8});                // beyond 6 m
    // An NPC of two parts, 2 m off at its nearest: hurt once, as an explosion.
    auto* npc = GameObject::Create("Npc");
    npc->transform()->SetPosition({0, 0, -2.75f});
    for (float y : {0.5f, 1.5f}) {
        auto* part = Block("Part", {0, y, -2.75f}, {0.5f, 1, 1.5f});
        part->layer = 13;
        // Without the false that Crate passes, SetParent keeps the part's world position. Read as
        // a local offset, its z would become −5.5 and the 2 m distance would be wrong.
        part->transform()->SetParent(npc->transform());
    }
    auto* npcDamage = npc->AddComponent<CharacterDamage>();
    npcDamage->hitPoints = 500.0f;
    auto* box = Block("Loose box", {2.5f, 0.25f, -2.5f}, {0.5f, 0.5f, 0.5f});
    auto* boxBody = box->AddComponent<Rigidbody>();
    Frames(1);

    // The height equals the sphere's radius, so the grenade rests on the floor from the start and
    // the distances measured from the origin hold.
    GameObject* thrown = pool->SpawnPooledObj(1, {0, 0.1f, 0}, Quaternion::identity());
    ASSERT_TRUE(thrown);
    auto* grenade = thrown->GetComponent<GrenadeObject>();
    grenade->fuseTimeAmt = 1.0f;  // the weapon sets it right after the spawn
    Frames(int(0.9f / kFrame));
    EXPECT_FALSE(grenade->exploded());
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0f);
    Frames(int(0.2f / kFrame));
    ASSERT_TRUE(grenade->exploded());
    EXPECT_FALSE(thrown->activeSelf()) << "back in the pool";
    EXPECT_EQ(LiveCopies(pool, 0), 1) << "one explosion effect";

    // The grenade is switched off, not destroyed, so its blast settings can still be read here.
    const Blast& b = grenade->blast;
    // The tolerance covers small differences in distance: from 0.1 m above the floor the capsule's
    // rounded foot is about 3.02 m away, not exactly 3.
    EXPECT_NEAR(100.0f - player->hitPoints, b.DamageAt(3.0f), 2.0f);
    EXPECT_NEAR(1000.0f - crate->hitPoints, b.DamageAt(4.0f), 2.0f);
    // Both parts lie within reach, so counting per collider would take about twice this amount.
    EXPECT_NEAR(500.0f - npcDamage->hitPoints, b.DamageAt(2.0f), 2.0f) << "each thing once, however many parts";
    EXPECT_LT(b.DamageAt(4.0f), b.DamageAt(3.0f));
    EXPECT_FLOAT_EQ(hidden->hitPoints, 40.0f) << "the wall shields it";
    EXPECT_FLOAT_EQ(outside->hitPoints, 20.0f);
    Frames(2);
    EXPECT_LT(boxBody->velocity().z, -0.3f) << "pushed away from the blast";
    EXPECT_GT(boxBody->velocity().x, 0.3f);
}

TEST_F(PropsTest, BlastFalloffIsLinearToTheRadius) {
    Blast b;
    b.radius = 5.0f;
    b.damage = 100.0f;
    struct Case {
        float distance, damage;
    };
    // Damage is 100 × (1 − distance / 5): at 4 m that is 20 and at 5 m it is 0. At 9 m the formula
    // alone would give −80, so the result has to stop at 0.
    for (Case c : {Case{0, 100}, Case{2.5f, 50}, Case{4, 20}, Case{5, 0}, Case{9, 0}})
        EXPECT_FLOAT_EQ(b.DamageAt(c.distance), c.damage) << c.distance;
    // A zero radius would make the ratio 0 / 0, so it must be handled apart and yield no damage.
    b.radius = 0.0f;
    EXPECT_FLOAT_EQ(b.DamageAt(0.0f), 0.0f);
}

TEST_F(PropsTest, MineGoesOffWhenSteppedOnOrShotButNotForAFallingCrate) {
    Floor();
    auto mine = [](const char* name, Vector3 at) {
        auto* m = Prop<MineExplosion>(name, at);
        m->GetComponent<BoxCollider>()->SetSize({0.6f, 0.1f, 0.6f});
        auto* trigger = m->gameObject()->AddComponent<SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(0.6f);
        m->blast.radius = 3.0f;
        return m;
    };
    // The mines stand 20 m apart with 3 m blasts, so one going off cannot disturb the others.
    MineExplosion* stepped = mine("Mine A", {0, 0.05f, 0});
    MineExplosion* shot = mine("Mine B", {20, 0.05f, 0});
    MineExplosion* dropped = mine("Mine C", {-20, 0.05f, 0});
    auto* crate = Block("Crate", {-20, 2, 0}, {0.5f, 0.5f, 0.5f});
    crate->AddComponent<Rigidbody>();
    FPSPlayer* player = Player({-6, 0, 0});
    Frames(60);
    EXPECT_FALSE(dropped->triggered()) << "only people and NPCs set a mine off";

    player->transform()->SetPosition({0, 1, 0});
    Frames(3);
    EXPECT_TRUE(stepped->triggered());
    EXPECT_FALSE(stepped->exploded()) << "a click first";
    Frames(int(stepped->triggerDelay / kFrame) + 2);
    EXPECT_TRUE(stepped->exploded());
    EXPECT_LT(player->hitPoints, 100.0f);

    // 4 is not enough but 4 + 6 is, so hits add up. A mine that is shot goes off within a frame,
    // whereas one stepped on waits for triggerDelay.
    shot->ApplyDamage(4.0f);
    EXPECT_FALSE(shot->triggered());
    shot->ApplyDamage(6.0f);
    Frames(1);
    EXPECT_TRUE(shot->exploded());
    EXPECT_FALSE(shot->gameObject()->activeSelf());
}

TEST_F(PropsTest, ApplesDropInStepWithTheDamageAndCanThenBePickedUp) {
    Floor();
    auto* tree = Block("Tree", {0, 1.5f, 0}, {0.4f, 3, 0.4f});
    tree->SetActive(false);  // the apples are listed before it wakes, as in a prefab
    auto* fall = tree->AddComponent<AppleFall>();
    for (int i = 0; i < 4; ++i) {
        auto* apple = GameObject::Create("Apple");
        apple->transform()->SetParent(tree->transform(), false);
        // The apples hang at x = −1.2, −0.4, 0.4 and 1.2, and 0.6 in front of a trunk that reaches
        // only 0.2 from its centre, so they fall clear of it.
        apple->transform()->SetLocalPosition({0.8f * float(i) - 1.2f, 1.0f, 0.6f});
        apple->AddComponent<SphereCollider>()->SetRadius(0.08f);
        fall->apples.push_back(apple->AddComponent<Rigidbody>());
    }
    tree->SetActive(true);
    Frames(30);
    auto hanging = [&] {
        int n = 0;
        for (auto& a : fall->apples) n += a->isKinematic();
        return n;
    };
    EXPECT_EQ(hanging(), 4) << "they hang until hit";
    struct Step {
        float damage;
        int stillHanging;
    };
    // The damage adds up to 1, 8, 16 and 116 while one more apple lets go each time. The last hit
    // has just one left to drop, however large it is.
    for (Step s : {Step{1, 3}, Step{7, 2}, Step{8, 1}, Step{100, 0}}) {
        fall->ApplyDamage(s.damage);
        EXPECT_EQ(hanging(), s.stillHanging) << "after " << s.damage;
    }
    Vector3 before = fall->apples[0]->transform()->position();
    Frames(30);
    EXPECT_LT(fall->apples[0]->transform()->position().y, before.y - 0.5f);
    EXPECT_EQ(fall->apples[0]->gameObject()->tag, "Usable");
}
