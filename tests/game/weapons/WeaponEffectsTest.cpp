/*
 * Fires impacts, bullet marks and tracers through the weapon effects component and checks what
 * they switch on in a real object pool. Results are read from the pool's own entries: a test
 * counts the active objects of an entry, then inspects one by its slot. Slots are handed out in
 * turn, so the slot a test looks at depends on how many effects of that kind it has already
 * spawned. Stepping frames then shows marks and tracers going inactive, which is how they return
 * to the pool.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/ObjectPool.h"
#include "game/weapons/BulletMark.h"
#include "game/weapons/TracerObject.h"
#include "game/weapons/WeaponEffects.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

// The shipped effect prefabs in a pool, as a mission scene sets them up.
class WeaponEffectsTest : public GameFixture {
protected:
    // The pool indices given to WeaponEffects are positions in objRegistry, so the two lists must
    // keep the same order. The small pool sizes matter too, since the tests rely on when a pool
    // wraps round to its first object.
    void SetUp() override {
        GameFixture::SetUp();
        auto scene = Json::parse(R"({
            "name": "Effects", "components": [
              { "type": "ObjectPool", "objRegistry": [
                  { "prefab": "Effects/Dust", "poolSize": 2 },
                  { "prefab": "Effects/Sparks", "poolSize": 2 },
                  { "prefab": "Effects/BloodPuff", "poolSize": 2 },
                  { "prefab": "Effects/WaterSplash", "poolSize": 1 },
                  { "prefab": "Effects/BulletMark", "poolSize": 3 },
                  { "prefab": "Effects/Tracer", "poolSize": 2 } ] },
              { "type": "WeaponEffects", "dustPoolIndex": 0, "sparksPoolIndex": 1, "fleshPoolIndex": 2,
                "waterPoolIndex": 3, "bulletMarkPoolIndex": 4, "tracerPoolIndex": 5 } ] })");
        root = InstantiateJson(scene, "effects.json");
        ASSERT_TRUE(root);
        ASSERT_FALSE(Log::Contains("effects.json"));  // every prefab and field loaded
        fx = root->GetComponent<WeaponEffects>();
        pool = ObjectPool::instance;
        ASSERT_TRUE(pool);
    }
    // Counts the active objects of one pool entry and skips handles whose object is gone.
    int Live(int entry) const {
        int n = 0;
        for (const auto& h : pool->objRegistry[size_t(entry)].pooledObjs) n += h && h->activeSelf();
        return n;
    }
    // The tag doubles as the object's name. The effects choose by tag, so this is all a test needs
    // to set to get a different surface.
    static Collider* Surface(const char* tag, Vector3 at) {
        auto* go = GameObject::Create(tag);
        go->tag = tag;
        go->transform()->SetPosition(at);
        return go->AddComponent<BoxCollider>();
    }
    GameObject* root = nullptr;
    WeaponEffects* fx = nullptr;
    ObjectPool* pool = nullptr;
};

}  // namespace

TEST_F(WeaponEffectsTest, ImpactEffectsGoByWhatWasHit) {
    struct Case {
        const char* tag;
        bool melee;
        int dust, sparks, blood, water;
    };
    const Case cases[] = {
        {"Untagged", false, 1, 1, 0, 0},
        {"Untagged", true, 1, 0, 0, 0},  // a baton throws no sparks
        {"Flesh", false, 0, 0, 1, 0},
        {"Water", false, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.melee ? " melee" : ""));
        // Switches off everything in the four impact entries, so each case counts only its own
        // hit. It doesn't rewind the pool's turn order.
        for (int e = 0; e < 4; ++e)
            for (auto& h : pool->objRegistry[size_t(e)].pooledObjs) h->SetActive(false);
        fx->ImpactEffects(Surface(c.tag, {0, 1, 5}), {0, 1, 4.5f}, false, c.melee, {0, 0, -1});
        EXPECT_EQ(Live(0), c.dust);
        EXPECT_EQ(Live(1), c.sparks);
        EXPECT_EQ(Live(2), c.blood);
        EXPECT_EQ(Live(3), c.water);
    }
    // The effect sits at the hit and throws its particles out of the surface.
    fx->ImpactEffects(Surface("Untagged", {0, 0, 0}), {2, 1, 4.5f}, false, false, {0, 0, -1});
    // Slot 1, because the first case already took slot 0 and no other case throws sparks.
    GameObject* sparks = pool->objRegistry[1].pooledObjs[1].get();
    ASSERT_TRUE(sparks->activeSelf());
    EXPECT_EQ(sparks->transform()->position(), (Vector3{2, 1, 4.5f}));
    EXPECT_NEAR(sparks->transform()->forward().z, -1, 1e-4f);
    EXPECT_GT(sparks->GetComponent<ParticleSystem>()->particleCount(), 0);
    fx->ImpactEffects(nullptr, {}, false, false, {0, 1, 0});  // nothing hit: nothing shown
}

TEST_F(WeaponEffectsTest, MarksSitOnHardSurfacesFaceOutAndFadeBackIntoThePool) {
    RaycastHit hit;
    hit.point = {1, 2, 4.75f};
    hit.normal = {0, 0, -1};
    hit.collider = Surface("Flesh", {1, 2, 5});
    fx->BulletMarks(hit, false);
    EXPECT_EQ(Live(4), 0);
    hit.collider = Surface("Untagged", {1, 2, 5});
    fx->BulletMarks(hit, true);
    EXPECT_EQ(Live(4), 0);  // melee blows leave no hole

    fx->BulletMarks(hit, false);
    ASSERT_EQ(Live(4), 1);
    GameObject* mark = pool->objRegistry[4].pooledObjs[0].get();
    // The normal points to -z, so moving out by markOffset lowers z from 4.75 and puts the mark
    // just in front of the wall.
    EXPECT_NEAR(mark->transform()->position().z, 4.75f - fx->markOffset, 1e-5f);
    // The quad's face (its -z) looks back along the normal, out of the wall.
    Vector3 face = mark->transform()->rotation() * Vector3{0, 0, -1};
    EXPECT_NEAR(face.z, -1, 1e-4f);
    auto* mr = mark->GetComponent<MeshRenderer>();
    auto* bm = mark->GetComponent<BulletMark>();
    // Full alpha is read before any frame runs, as the later checks compare the fade and the
    // respawn with it.
    float alpha = mr->color.a;
    bm->markDuration = 0.5f;
    bm->fadeDuration = 0.5f;
    // 0.5 s at full colour leave 0.25 s of the 0.5 s fade, hence half the alpha. The next 20
    // frames reach about 1.08 s, past the 1 s total.
    Frames(45);  // 0.75 s: half faded
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NEAR(mr->color.a, alpha * 0.5f, 0.03f);
    Frames(20);
    EXPECT_FALSE(mark->activeSelf());  // back in the pool
    // The first mark took slot 0 of three, so these take slots 1, 2 and then 0 again. That leaves
    // three live marks and brings the faded one back.
    for (int i = 0; i < 3; ++i) fx->BulletMarks(hit, false);  // round the pool and back to the first
    EXPECT_EQ(Live(4), 3);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_FLOAT_EQ(mr->color.a, alpha);  // a respawned mark starts at full colour
}

TEST_F(WeaponEffectsTest, TracersFlyAlongTheShotAndGoBack) {
    // The direction has length 2 on purpose: the tracer must start at 0.5 and not at 1.0, so the
    // start distance can't be scaled by the vector's length.
    fx->BulletTracers({0, 0, 2}, {0, 1, 0}, 0.5f, 0.1f, true);
    ASSERT_EQ(Live(5), 1);
    GameObject* tracer = pool->objRegistry[5].pooledObjs[0].get();
    EXPECT_NEAR(tracer->transform()->position().z, 0.5f, 1e-5f);
    auto* t = tracer->GetComponent<TracerObject>();
    Frames(3);
    // Three frames are 0.05 s of flight from the start at 0.5, so the expected z is 0.5 plus speed
    // times 0.05.
    EXPECT_NEAR(tracer->transform()->position().z, 0.5f + t->speed * 3.0f / 60.0f, 0.05f);
    EXPECT_NEAR(tracer->transform()->position().x, 0, 1e-4f);
    // The lifetime is cut to whole frames, and the two extra ones carry the tracer past its end.
    Frames(int(t->lifetime * 60) + 2);
    EXPECT_EQ(Live(5), 0);
    // The last argument selects 0.1 as the start distance instead of 0.5. The shot uses slot 1,
    // although the tracer in slot 0 is already back in the pool.
    fx->BulletTracers({0, 0, 1}, {0, 1, 0}, 0.5f, 0.1f, true, true);  // under water: the swim distance
    EXPECT_NEAR(pool->objRegistry[5].pooledObjs[1]->transform()->position().z, 0.1f, 1e-5f);
}
