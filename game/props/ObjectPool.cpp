/*
 * Makes inactive copies of templates ahead of time, then hands them out and takes them back by
 * switching them on and off, so an inactive copy is a free one. FillEntry builds an entry's
 * copies, SpawnPooledObj picks and places one, and the recycling methods deactivate it. An entry's
 * copies, spawn stamps and player flags are parallel lists indexed by slot and must keep the same
 * length. The FieldPlan and FieldCodec functions at the end move an entry between JSON, its stored
 * form and the live struct.
 */
#include "game/props/ObjectPool.h"

#include <algorithm>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

using namespace eng;

void ObjectPool::Reflect(TypeBuilder<ObjectPool>& t) { t.Field("objRegistry", &ObjectPool::objRegistry); }

// Clears the pointer only while it still names this pool, so a pool woken later stays reachable.
// OnDestroy makes the same test; whichever runs second finds nothing left to clear.
ObjectPool::~ObjectPool() {
    if (instance == this) instance = nullptr;
}

void ObjectPool::Awake() {
    instance = this;
    for (size_t i = 0; i < objRegistry.size(); ++i) FillEntry(int(i));
}

void ObjectPool::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The template object wins when an entry has both sources. Returns null when neither gives a copy,
// which callers must check.
GameObject* ObjectPool::MakeCopy(const PoolEntry& entry) {
    GameObject* copy = nullptr;
    if (GameObject* original = entry.obj.get()) {
        copy = Instantiate(original);
    } else if (!entry.prefab.empty()) {
        // Resources caches the prefab by path, so a pool of 50 reads its file once.
        if (auto prefab = Resources::Load(entry.prefab)) copy = Instantiate(prefab);
    }
    if (copy) copy->SetActive(false);
    return copy;
}

void ObjectPool::FillEntry(int index) {
    if (index < 0 || size_t(index) >= objRegistry.size()) return;
    PoolEntry& e = objRegistry[size_t(index)];
    // A request for 5000 is cut to 1024 and one for -3 becomes 0. The clamped value is stored
    // back, so filling the entry again does not log it again.
    int size = std::clamp(e.poolSize, 0, kMaxPoolSize);
    if (size != e.poolSize)
        Log::Line("ObjectPool: entry " + std::to_string(index) + " asks for " + std::to_string(e.poolSize) +
                  " copies; keeping " + std::to_string(size));
    e.poolSize = size;
    if (!e.obj && e.prefab.empty()) {
        Log::Line("ObjectPool: entry " + std::to_string(index) + " has no template object or prefab");
        size = 0;
    }
    // Copies already made stay; missing or destroyed ones are made again.
    e.pooledObjs.resize(size_t(size));
    e.spawnStamps.resize(size_t(size), 0);
    e.pairedWithPlayer.resize(size_t(size), 0);
    for (size_t i = 0; i < e.pooledObjs.size(); ++i)
        if (!e.pooledObjs[i]) {
            e.pooledObjs[i] = MakeCopy(e);
            // A new object inherits neither the spawn age nor the ignored collisions of the one it
            // replaces.
            e.spawnStamps[i] = 0;
            e.pairedWithPlayer[i] = 0;
            if (!e.pooledObjs[i]) {  // the prefab failed to load; its loader said why
                // Ends the list before the failed slot: a failure at slot 3 leaves slots 0 to 2.
                e.pooledObjs.resize(i);
                break;
            }
        }
    e.spawnStamps.resize(e.pooledObjs.size());
    e.pairedWithPlayer.resize(e.pooledObjs.size());
    // The list may have shrunk: a start of 9 with 4 copies left becomes 3.
    e.nextActive = e.pooledObjs.empty() ? 0 : std::clamp(e.nextActive, 0, int(e.pooledObjs.size()) - 1);
}

GameObject* ObjectPool::SpawnPooledObj(int index, Vector3 position, Quaternion rotation) {
    if (index < 0 || size_t(index) >= objRegistry.size()) {
        Log::Line("ObjectPool: no entry " + std::to_string(index) + " to spawn from (" +
                  std::to_string(objRegistry.size()) + " entries)");
        return nullptr;
    }
    PoolEntry& e = objRegistry[size_t(index)];
    size_t n = e.pooledObjs.size();
    if (n == 0) {
        Log::Line("ObjectPool: entry " + std::to_string(index) + " has no copies to spawn");
        return nullptr;
    }
    // The first free copy from nextActive on; when every copy is live, the one spawned
    // longest ago (a tracer from a magazine ago matters less than the newest one).
    size_t pick = n;
    // With 4 copies and nextActive 2 the slots are tried in the order 2, 3, 0, 1.
    size_t oldest = size_t(e.nextActive) % n;
    for (size_t k = 0; k < n; ++k) {
        size_t i = (size_t(e.nextActive) + k) % n;
        GameObject* go = e.pooledObjs[i].get();
        if (!go || !go->activeSelf()) {
            pick = i;
            break;
        }
        // Reached only for live copies. Stamps 9, 10, 7, 8 with all four live leave slot 2 as the
        // oldest.
        if (e.spawnStamps[i] < e.spawnStamps[oldest]) oldest = i;
    }
    if (pick == n) pick = oldest;
    GameObject* go = e.pooledObjs[pick].get();
    if (!go) {
        // Something destroyed a copy (a scene script, a test); make it again rather than fail.
        go = MakeCopy(e);
        if (!go) return nullptr;
        e.pooledObjs[pick] = go;
        e.pairedWithPlayer[pick] = 0;
    }
    // Taken back while live: it restarts as a fresh spawn (OnDisable, then OnEnable).
    if (go->activeSelf()) go->SetActive(false);
    // Placed and paired while inactive, so OnEnable already sees the new position and the ignored
    // collisions.
    go->transform()->SetPositionAndRotation(position, rotation);
    if (e.ignorePlayerCollision) IgnorePlayer(e, pick);
    // Counts from 1, which keeps 0 for copies never spawned.
    e.spawnStamps[pick] = ++spawnCount_;
    e.nextActive = int((pick + 1) % n);
    go->SetActive(true);
    return go;
}

void ObjectPool::RecyclePooledObj(int index, GameObject* obj) {
    if (!obj) return;
    if (index >= 0 && size_t(index) < objRegistry.size()) {
        const auto& objs = objRegistry[size_t(index)].pooledObjs;
        // Membership is checked so that a wrong index cannot switch off an object of another
        // entry.
        if (std::find(objs.begin(), objs.end(), Handle<GameObject>(obj)) != objs.end()) {
            obj->SetActive(false);
            return;
        }
    }
    Log::Line("ObjectPool: " + obj->name + " is not a copy of entry " + std::to_string(index) + "; left as it is");
}

// The empty path matches nothing; otherwise it would find the first entry that has only a template
// object.
int ObjectPool::EntryFor(std::string_view prefab) const {
    for (size_t i = 0; i < objRegistry.size(); ++i)
        if (!prefab.empty() && objRegistry[i].prefab == prefab) return int(i);
    return -1;
}

int ObjectPool::EntryOf(const GameObject* obj) const {
    if (!obj) return -1;
    for (size_t i = 0; i < objRegistry.size(); ++i)
        for (const auto& copy : objRegistry[i].pooledObjs)
            if (copy.get() == obj) return int(i);
    return -1;
}

void ObjectPool::Recycle(GameObject* obj) {
    if (!obj) return;
    int entry = EntryOf(obj);
    if (entry >= 0) RecyclePooledObj(entry, obj);
    else obj->SetActive(false);
}

void ObjectPool::IgnorePlayer(PoolEntry& entry, size_t slot) {
    GameObject* player = player_.get();
    if (!player) {
        // Looked up only while no player is known: once found it is kept.
        player = GameObject::FindWithTag("Player");
        player_ = player;
    }
    // The slot stays unpaired, so its next spawn looks for the player again.
    if (!player) return;
    // Pairs made with an earlier player do not cover this one's colliders, so the copies of every
    // entry must be paired again at their next spawn.
    if (player->GetInstanceID() != playerId_) {
        playerId_ = player->GetInstanceID();
        playerColliders_ = player->GetComponentsInChildren<Collider>(true);
        for (auto& e : objRegistry) std::fill(e.pairedWithPlayer.begin(), e.pairedWithPlayer.end(), 0);
    }
    if (entry.pairedWithPlayer[slot]) return;
    // Once per copy and player: the physics world keeps ignored pairs.
    for (Collider* mine : entry.pooledObjs[slot]->GetComponentsInChildren<Collider>(true))
        for (Collider* theirs : playerColliders_) Physics::IgnoreCollision(mine, theirs, true);
    entry.pairedWithPlayer[slot] = 1;
}

using ObjPlan = FieldPlan<Handle<GameObject>>;

bool FieldPlan<PoolEntry>::Decode(const Json& j, Stored& out, std::string& e) {
    if (!j.is_object()) {
        e = "expected a pool entry object, found " + codec::TypeOfJson(j);
        return false;
    }
    // Keys left out keep the defaults: an entry with only a prefab gets 10 copies.
    out = Stored{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        std::string inner;
        bool ok = k == "obj"                     ? ObjPlan::Decode(*it, out.obj, inner)
                  : k == "prefab"                ? FieldCodec<std::string>::Read(*it, out.prefab, inner)
                  : k == "poolSize"              ? FieldCodec<int>::Read(*it, out.poolSize, inner)
                  : k == "ignorePlayerCollision" ? FieldCodec<bool>::Read(*it, out.ignorePlayerCollision, inner)
                                                 : (inner = "unknown pool entry field '" + k + "'", false);
        if (!ok) {
            e = k + ": " + inner;
            return false;
        }
    }
    if (out.poolSize < 0) {
        e = "poolSize: expected 0 or more, found " + std::to_string(out.poolSize);
        return false;
    }
    return true;
}

FieldPlan<PoolEntry>::Stored FieldPlan<PoolEntry>::Capture(const PoolEntry& v, CaptureContext& ctx) {
    return {ObjPlan::Capture(v.obj, ctx), v.prefab, v.poolSize, v.ignorePlayerCollision};
}

// Starts from a blank entry, so the copies and stamps of the old value are dropped from it;
// FillEntry has to run before it can spawn.
void FieldPlan<PoolEntry>::Apply(const Stored& s, PoolEntry& v) {
    v = PoolEntry{};
    ObjPlan::Apply(s.obj, v.obj);
    v.prefab = s.prefab;
    v.poolSize = s.poolSize;
    v.ignorePlayerCollision = s.ignorePlayerCollision;
}

void FieldPlan<PoolEntry>::Resolve(const Stored& s, PoolEntry& v, BuildContext& ctx) { ObjPlan::Resolve(s.obj, v.obj, ctx); }

// Leaves out an empty source. The keys must stay ones that Decode knows, since it refuses unknown
// fields.
Json FieldCodec<PoolEntry>::Write(const PoolEntry& v, WriteContext& ctx) {
    Json out = Json::object();
    if (v.obj) out["obj"] = FieldCodec<Handle<GameObject>>::Write(v.obj, ctx);
    if (!v.prefab.empty()) out["prefab"] = v.prefab;
    out["poolSize"] = v.poolSize;
    out["ignorePlayerCollision"] = v.ignorePlayerCollision;
    return out;
}
