#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/MineExplosion.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

class PropsTest : public GameFixture {
protected:
    template <class T>
    static T* Prop(const char* name, Vector3 at) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        return go->AddComponent<T>();
    }
    // A crate with three pieces of debris waiting inside it.
    static BreakableObject* Crate(Vector3 at) {
        auto* crate = Prop<BreakableObject>("Crate", at);
        crate->gameObject()->AddComponent<MeshRenderer>();
        auto* debris = GameObject::Create("Debris");
        debris->transform()->SetParent(crate->transform(), false);
        for (int i = 0; i < 3; ++i) {
            auto* piece = GameObject::Create("Piece");
            piece->transform()->SetParent(debris->transform(), false);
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
    EXPECT_EQ(crate->hitPoints, 0.0f);
    Frames(2);
    for (auto* piece : debris->GetComponentsInChildren<Rigidbody>())
        EXPECT_GT(piece->velocity().magnitude(), 0.1f) << "flung out";
    // After their lifetime the pieces are put away.
    crate->debrisLifetime = 0.5f;
    Frames(40);
    EXPECT_FALSE(debris->activeSelf());
}

TEST_F(PropsTest, BarrelChainSetsOffItsNeighbourOnceAndNeverLoops) {
    ExplosiveObject* a = Prop<ExplosiveObject>("Barrel A", {0, 0.5f, 0});
    ExplosiveObject* b = Prop<ExplosiveObject>("Barrel B", {2, 0.5f, 0});
    ExplosiveObject* far = Prop<ExplosiveObject>("Barrel far", {30, 0.5f, 0});
    Frames(1);
    a->ApplyDamage(25.0f);
    EXPECT_TRUE(a->armed());
    EXPECT_FALSE(a->exploded()) << "goes off after its delay, not inside the damage call";
    Frames(int(a->detonationDelay / kFrame) + 2);
    EXPECT_TRUE(a->exploded());
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->armed());
    EXPECT_FALSE(b->exploded());
    Frames(int(b->detonationDelay / kFrame) + 2);
    EXPECT_TRUE(b->exploded());
    EXPECT_FALSE(far->armed());
    EXPECT_EQ(far->hitPoints, 20.0f);
}
