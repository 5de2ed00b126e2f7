/*
 * Moves one wave between its JSON form, a stored form and the live struct. Decode checks the JSON
 * and fills Stored; Apply copies the three number lists from there. The templates are object
 * references, so each step hands them to the plan for handle lists, and Resolve, which gets the
 * build context, deals with them alone.
 */
#include "game/npc/MultiDimensionalInt.h"

#include "engine/content/FieldCodecs.h"

using namespace eng;

using TypesPlan = FieldPlan<std::vector<Handle<GameObject>>>;

// A failure may leave `out` partly filled. List lengths are not compared here; Covers does that
// against the number of spawners.
bool FieldPlan<MultiDimensionalInt>::Decode(const Json& j, Stored& out, std::string& e) {
    if (!j.is_object()) {
        e = "expected {\"NpcCounts\", \"NpcLoads\", \"NpcDelay\", \"NpcTypes\"}, found " + codec::TypeOfJson(j);
        return false;
    }
    // A misspelt key such as "NpcCount" is refused, since it would otherwise pass as a missing
    // list.
    for (const auto& [key, value] : j.items())
        if (key != "NpcCounts" && key != "NpcLoads" && key != "NpcDelay" && key != "NpcTypes") {
            e = "unknown field '" + key + "' of a wave";
            return false;
        }
    // A missing list is accepted and leaves its target as it was; a bad one puts its name before
    // the reader's error.
    auto list = [&](const char* name, auto& into) {
        if (!j.contains(name)) return true;
        std::string inner;
        if (FieldCodec<std::decay_t<decltype(into)>>::Read(j[name], into, inner)) return true;
        e = std::string(name) + ": " + inner;
        return false;
    };
    if (!list("NpcCounts", out.NpcCounts) || !list("NpcLoads", out.NpcLoads) || !list("NpcDelay", out.NpcDelay))
        return false;
    if (j.contains("NpcTypes")) {
        std::string inner;
        if (!TypesPlan::Decode(j["NpcTypes"], out.NpcTypes, inner)) {
            e = "NpcTypes: " + inner;
            return false;
        }
    }
    return true;
}

FieldPlan<MultiDimensionalInt>::Stored FieldPlan<MultiDimensionalInt>::Capture(const MultiDimensionalInt& v,
                                                                               CaptureContext& ctx) {
    return {v.NpcCounts, v.NpcLoads, v.NpcDelay, TypesPlan::Capture(v.NpcTypes, ctx)};
}

void FieldPlan<MultiDimensionalInt>::Apply(const Stored& s, MultiDimensionalInt& v) {
    v.NpcCounts = s.NpcCounts;
    v.NpcLoads = s.NpcLoads;
    v.NpcDelay = s.NpcDelay;
    TypesPlan::Apply(s.NpcTypes, v.NpcTypes);
}

void FieldPlan<MultiDimensionalInt>::Resolve(const Stored& s, MultiDimensionalInt& v, BuildContext& ctx) {
    TypesPlan::Resolve(s.NpcTypes, v.NpcTypes, ctx);
}

Json FieldCodec<MultiDimensionalInt>::Write(const MultiDimensionalInt& v, WriteContext& ctx) {
    return Json{{"NpcCounts", FieldCodec<std::vector<int>>::Write(v.NpcCounts, ctx)},
                {"NpcLoads", FieldCodec<std::vector<int>>::Write(v.NpcLoads, ctx)},
                {"NpcDelay", FieldCodec<std::vector<float>>::Write(v.NpcDelay, ctx)},
                {"NpcTypes", FieldCodec<std::vector<Handle<GameObject>>>::Write(v.NpcTypes, ctx)}};
}
