/*
 * Checks that a pool hands out copies of a template, reuses them and refuses bad requests.
 * MakePool registers one entry on an inactive object and then activates it, at which point the
 * copies are made; entries added later need FillEntry. Spawning takes a free copy if there is one
 * and otherwise the oldest live one, so the order of spawns and recycles decides which object
 * comes back. The last test builds the same kind of pool from JSON and feeds it malformed entries.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/props/ObjectPool.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

class ObjectPoolTest : public GameFixture {
protected:
    // A pool of `size` copies of an inactive template with a box collider.
    ObjectPool* MakePool(int size, bool ignorePlayer = false) {
        auto* shell = GameObject::Create("Shell");
        shell->AddComponent<BoxCollider>();
        // The template itself stays switched off, and the copies begin that way too, until a spawn
        // activates them.
        shell->SetActive(false);
        auto* go = GameObject::Create("Object Pool");
        go->SetActive(false);  // so the entry is set before Awake, as a scene file would
        auto* pool = go->AddComponent<ObjectPool>();
        PoolEntry e;
        e.obj = shell;
        e.poolSize = size;
        e.ignorePlayerCollision = ignorePlayer;
        pool->objRegistry.push_back(e);
        go->SetActive(true);
        return pool;
    }
    // Reads the slot directly, without spawning, so a test can tell which copy a spawn returned.
    static GameObject* Copy(ObjectPool* pool, int i) { return pool->objRegistry[0].pooledObjs[size_t(i)].get(); }
};

}  // namespace

TEST_F(ObjectPoolTest, CopiesAreMadeInactiveAndSpawnedFreeFirstThenOldest) {
    ObjectPool* pool = MakePool(3);
    EXPECT_EQ(ObjectPool::instance, pool);
    ASSERT_EQ(pool->objRegistry[0].pooledObjs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Copy(pool, i));
        EXPECT_FALSE(Copy(pool, i)->activeSelf());
    }

    Quaternion turn = Quaternion::Euler(0, 90, 0);
    GameObject* a = pool->SpawnPooledObj(0, {1, 2, 3}, turn);
    ASSERT_EQ(a, Copy(pool, 0));
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
    // Compared by angle with a small tolerance, because the rotation may pick up rounding on its
    // way through the transform.
    EXPECT_NEAR(Quaternion::Angle(a->transform()->rotation(), turn), 0, 1e-3f);
    GameObject* b = pool->SpawnPooledObj(0, {}, Quaternion::identity());
    GameObject* c = pool->SpawnPooledObj(0, {}, Quaternion::identity());
    EXPECT_EQ(b, Copy(pool, 1));
    EXPECT_EQ(c, Copy(pool, 2));

    // All live: the oldest (a) is taken back and spawned again.
    EXPECT_EQ(pool->SpawnPooledObj(0, {}, Quaternion::identity()), a);
    // b goes back to the pool: a free copy comes before any live one.
    pool->RecyclePooledObj(0, b);
    EXPECT_FALSE(b->activeSelf());
    // Respawning makes b the newest. The live copies now run c, a, b from oldest to newest, since
    // a was respawned before b.
    EXPECT_EQ(pool->SpawnPooledObj(0, {}, Quaternion::identity()), b);
    // All live again; the oldest spawn is now c.
    EXPECT_EQ(pool->SpawnPooledObj(0, {}, Quaternion::identity()), c);
}

TEST_F(ObjectPoolTest, BadIndicesAndForeignObjectsAreRefusedWithALine) {
    ObjectPool* pool = MakePool(2);
    // The pool has one entry, so 1 is the first index past the end and −1 lies before the start.
    // Both give null.
    EXPECT_EQ(pool->SpawnPooledObj(1, {}, Quaternion::identity()), nullptr);
    EXPECT_EQ(pool->SpawnPooledObj(-1, {}, Quaternion::identity()), nullptr);
    EXPECT_TRUE(Log::Contains("no entry 1 to spawn from"));

    auto* stranger = GameObject::Create("Stranger");
    pool->RecyclePooledObj(0, stranger);
    // RecyclePooledObj leaves an object alone when it does not belong to the entry. Recycle,
    // tested further down, switches such an object off.
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(Log::Contains("Stranger is not a copy of entry 0"));
    pool->RecyclePooledObj(0, nullptr);

    // A copy destroyed by someone else is made again when its turn comes.
    GameObject* first = Copy(pool, 0);
    Destroy(first);
    // Destroy takes effect when the frame is stepped, so the slot is not empty until then. From
    // here on `first` must not be dereferenced.
    Runtime::Get().Step(1.0f / 60.0f);
    GameObject* again = pool->SpawnPooledObj(0, {}, Quaternion::identity());
    ASSERT_TRUE(again);
    // Copy 1 is free as well, but it is still slot 0's turn, so the pool has to refill that slot
    // instead of skipping it.
    EXPECT_NE(again, Copy(pool, 1));
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(ObjectPoolTest, PooledObjectsFindTheirEntryAndPutThemselvesAway) {
    ObjectPool* pool = MakePool(2);
    pool->objRegistry.push_back(PoolEntry{});
    pool->objRegistry[1].prefab = "Effects/Sparks";
    pool->objRegistry[1].poolSize = 1;
    // Activation filled the entry that existed then. This one was added afterwards, so it has no
    // copies until it is filled by hand.
    pool->FillEntry(1);
    EXPECT_EQ(pool->EntryFor("Effects/Sparks"), 1);
    EXPECT_EQ(pool->EntryFor("Effects/Nothing"), -1);
    EXPECT_EQ(pool->EntryFor(""), -1) << "an entry with a template object has no prefab to match";

    GameObject* shell = pool->SpawnPooledObj(0, {}, Quaternion::identity());
    GameObject* spark = pool->SpawnPooledObj(1, {}, Quaternion::identity());
    EXPECT_EQ(pool->EntryOf(shell), 0);
    EXPECT_EQ(pool->EntryOf(spark), 1);
    // Recycle takes no index: it has to find the entry from the object, as EntryOf does.
    pool->Recycle(spark);
    EXPECT_FALSE(spark->activeSelf());
    auto* stranger = GameObject::Create("Stranger");
    EXPECT_EQ(pool->EntryOf(stranger), -1);
    pool->Recycle(stranger);
    EXPECT_FALSE(stranger->activeSelf()) << "not pooled: only switched off";
}

TEST_F(ObjectPoolTest, IgnorePlayerCollisionPairsEachCopyWithThePlayersColliders) {
    // The player and its tag are in place before a pool is made, so the pool can find the
    // colliders it should pair.
    auto* player = GameObject::Create("Player");
    player->tag = "Player";
    auto* capsule = player->AddComponent<BoxCollider>();
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        // A new pool for each setting brings new copies with their own colliders, so a pair
        // ignored in the first pass cannot carry over into the second.
        ObjectPool* pool = MakePool(2, ignore);
        GameObject* shell = pool->SpawnPooledObj(0, {}, Quaternion::identity());
        ASSERT_TRUE(shell);
        EXPECT_EQ(Physics::GetIgnoreCollision(shell->GetComponent<BoxCollider>(), capsule), ignore);
        Destroy(pool->gameObject());
    }
}

TEST_F(ObjectPoolTest, PoolsLoadFromContentAndPooledEffectsReplayOnEachSpawn) {
    // The template sits under an inactive parent, so it does not play by itself. With no
    // continuous rate, the burst of 6 is the whole particle count, and the path in "obj" is
    // resolved within the loaded scene.
    auto scene = Json::parse(R"({
        "name": "Level", "children": [
          { "name": "Templates", "active": false, "children": [
              { "name": "Sparks", "components": [
                  { "type": "ParticleSystem", "burstCount": 6, "rateOverTime": 0, "looping": false,
                    "startLifetime": 0.2, "maxParticles": 6 } ] } ] },
          { "name": "Object Pool", "components": [
              { "type": "ObjectPool", "objRegistry": [
                  { "obj": "Templates/Sparks", "poolSize": 2 } ] } ] } ] })");
    GameObject* root = InstantiateJson(scene, "level.json");
    ASSERT_TRUE(root);
    ObjectPool* pool = ObjectPool::instance;
    ASSERT_TRUE(pool);
    ASSERT_EQ(pool->objRegistry[0].pooledObjs.size(), 2u);
    GameObject* fx = pool->SpawnPooledObj(0, {0, 1, 0}, Quaternion::identity());
    ASSERT_TRUE(fx);
    auto* sparks = fx->GetComponent<ParticleSystem>();
    // No frame has been stepped since the spawn, so the burst must be emitted during the spawn
    // itself.
    EXPECT_EQ(sparks->particleCount(), 6);
    // 20 frames are about 0.33 s, longer than the 0.2 s lifetime, so the particles are gone.
    for (int i = 0; i < 20; ++i) Runtime::Get().Step(1.0f / 60.0f);
    EXPECT_EQ(sparks->particleCount(), 0);
    // The same copy spawned again (the other is free, but take it back to show a replay).
    pool->RecyclePooledObj(0, fx);
    pool->SpawnPooledObj(0, {}, Quaternion::identity());
    // This is fx only if the spawn before it took the other copy: one just put back waits behind a
    // free copy that has not been used yet.
    GameObject* back = pool->SpawnPooledObj(0, {}, Quaternion::identity());
    EXPECT_EQ(back, fx);
    EXPECT_EQ(sparks->particleCount(), 6);

    struct Bad {
        const char* entry;
        const char* message;
    };
    const Bad bad[] = {
        {R"({"poolSize": 2, "colour": 1})", "unknown pool entry field 'colour'"},
        {R"({"poolSize": -3, "prefab": "X"})", "poolSize: expected 0 or more"},
        {R"(7)", "expected a pool entry object"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.entry);
        // Cleared for each case, so a message left by the one before cannot satisfy the check.
        Log::Clear();
        auto j = Json::parse(std::string(R"({"name": "P", "components": [ { "type": "ObjectPool", "objRegistry": [)") +
                             b.entry + "] } ] }");
        InstantiateJson(j, "bad.json");
        EXPECT_TRUE(Log::Contains(b.message));
    }
}
