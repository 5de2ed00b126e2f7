#pragma once
// MultiDimensionalInt: one wave of the wave manager. Four parallel lists, indexed by a
// spawner's place in the manager's NpcSpawners: how many NPCs the spawner makes in the
// wave, how many of them live at once, the seconds between two spawns, and the NPC
// template. Written in content as
//   {"NpcCounts": [4, 2], "NpcLoads": [2, 1], "NpcDelay": [3, 5], "NpcTypes": ["Templates/Soldier", ...]}
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<eng::Handle<eng::GameObject>> NpcTypes;

    // Every list holds an entry for each of `spawners` spawners.
    bool Covers(size_t spawners) const {
        return NpcCounts.size() >= spawners && NpcLoads.size() >= spawners && NpcDelay.size() >= spawners &&
               NpcTypes.size() >= spawners;
    }
};

template <>
struct eng::FieldCodec<MultiDimensionalInt> {
    static Json Write(const MultiDimensionalInt& v, WriteContext& ctx);
};

template <>
struct eng::FieldPlan<MultiDimensionalInt> {
    struct Stored {
        std::vector<int> NpcCounts;
        std::vector<int> NpcLoads;
        std::vector<float> NpcDelay;
        std::vector<HandleValue<GameObject>> NpcTypes;
    };
    static constexpr bool kReferences = true;
    static bool Decode(const Json& j, Stored& out, std::string& e);
    static Stored Capture(const MultiDimensionalInt& v, CaptureContext& ctx);
    static void Apply(const Stored& s, MultiDimensionalInt& v);
    static void Resolve(const Stored& s, MultiDimensionalInt& v, BuildContext& ctx);
};
