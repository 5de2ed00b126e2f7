#pragma once
// The scene's object pool: projectiles, ejected shells and impact effects are made once,
// when the scene starts, and reused, so firing a weapon creates and destroys nothing.
//
// Each entry names a template (an object of the scene, usually kept inactive, or a prefab
// under content/prefabs) and how many copies to keep. Awake makes every copy at once,
// inactive. SpawnPooledObj(index, position, rotation) activates the next free copy of
// entry `index` there (OnEnable runs, so effects replay and bodies start afresh); when
// every copy is in use it takes back the one spawned longest ago. RecyclePooledObj puts a
// copy away again (deactivates it). With `ignorePlayerCollision` a spawned copy's
// colliders never collide with the player's (the object tagged "Player"), so a shell or a
// grenade leaving the player does not knock them.
//
// One pool per scene: `instance` is the last one woken, cleared when it goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class Collider;
}

struct PoolEntry {
    eng::Handle<eng::GameObject> obj;  // the template object, or null to use `prefab`
    std::string prefab;                // a prefab path ("Effects/Sparks") when there is no template object
    int poolSize = 10;
    int nextActive = 0;                // where the search for a free copy starts
    bool ignorePlayerCollision = false;
    std::vector<eng::Handle<eng::GameObject>> pooledObjs;

    // Bookkeeping of the pool (not content).
    std::vector<uint64_t> spawnStamps;  // when each copy was last spawned; 0 never
    std::vector<uint8_t> pairedWithPlayer;
};

class ObjectPool : public eng::Component {
public:
    static inline ObjectPool* instance = nullptr;

    std::vector<PoolEntry> objRegistry;

    static constexpr int kMaxPoolSize = 1024;

    static void Reflect(eng::TypeBuilder<ObjectPool>& t);

    // The copy now active at `position` and `rotation`, or null (with a log line) when
    // `index` names no entry or the entry has no template.
    eng::GameObject* SpawnPooledObj(int index, eng::Vector3 position, eng::Quaternion rotation);
    // Deactivates `obj`, a copy of entry `index`; anything else is left alone (a log line).
    void RecyclePooledObj(int index, eng::GameObject* obj);

    // The entry made from this prefab path, or -1: lets content name an effect by prefab
    // instead of by a scene's entry number.
    int EntryFor(std::string_view prefab) const;
    // The entry `obj` is a copy of, or -1: lets a pooled object put itself away.
    int EntryOf(const eng::GameObject* obj) const;
    // Puts `obj` back into its entry; an object of no entry is only deactivated.
    void Recycle(eng::GameObject* obj);

    // Makes the copies of an entry added or changed after Awake (tests, code-built pools).
    void FillEntry(int index);

    ~ObjectPool() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::GameObject* MakeCopy(const PoolEntry& entry);
    void IgnorePlayer(PoolEntry& entry, size_t slot);

    uint64_t spawnCount_ = 0;
    eng::Handle<eng::GameObject> player_;
    std::vector<eng::Collider*> playerColliders_;  // refreshed when the player object changes
    eng::ObjectId playerId_{};
};

// Entries are written inline: {"obj": "Templates/Shell", "poolSize": 20, "ignorePlayerCollision": true}
// or {"prefab": "Effects/Sparks", "poolSize": 8}; the template object resolves like any
// reference field.
template <>
struct eng::FieldCodec<PoolEntry> {
    static Json Write(const PoolEntry& v, WriteContext& ctx);
};
template <>
struct eng::FieldPlan<PoolEntry> {
    struct Stored {
        HandleValue<GameObject> obj;
        std::string prefab;
        int poolSize = 10;
        bool ignorePlayerCollision = false;
    };
    static constexpr bool kReferences = true;
    static bool Decode(const Json& j, Stored& out, std::string& e);
    static Stored Capture(const PoolEntry& v, CaptureContext& ctx);
    static void Apply(const Stored& s, PoolEntry& v);
    static void Resolve(const Stored& s, PoolEntry& v, BuildContext& ctx);
};
