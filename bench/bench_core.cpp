// Costs of the core object model: the frame loop, routines, world poses of a deep
// hierarchy, and spawning a small character from a prefab, by clone and by code.
#include <benchmark/benchmark.h>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace eng;

namespace {
class Empty : public Component {
public:
    Empty() { SetPhases(Phase::Update); }

protected:
    void Update() override {}
};

// A component that takes part in no frame phase (most components: data, widgets, bodies).
class Idle : public Component {};

class Ticker : public Component {
public:
    Routine Loop() {
        for (;;) co_await NextFrame{};
    }
};

// One frame with N active components whose Update does nothing.
void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("e")->AddComponent<Empty>();
    Runtime::Get().Step(1.0f / 60.0f);  // Start calls
    for (auto _ : state) Runtime::Get().Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    Runtime::Reset();
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 components of which 1,000 update: 1,000 objects, each with one updating component
// and nine idle ones. The idle ones should cost nothing beside BM_FrameWithEmptyUpdates/1000.
void BM_FrameMostComponentsIdle(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    for (int i = 0; i < 1000; ++i) {
        auto* go = GameObject::Create("e");
        go->AddComponent<Empty>();
        for (int j = 0; j < 9; ++j) go->AddComponent<Idle>();
    }
    Runtime::Get().Step(1.0f / 60.0f);  // Start calls
    for (auto _ : state) Runtime::Get().Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
    Runtime::Reset();
}
BENCHMARK(BM_FrameMostComponentsIdle)->Unit(benchmark::kMicrosecond);

// One frame in which N routines each resume once.
void BM_ResumeRoutines(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    const int n = static_cast<int>(state.range(0));
    auto* host = GameObject::Create("host")->AddComponent<Ticker>();
    for (int i = 0; i < n; ++i) host->StartCoroutine(host->Loop());
    for (auto _ : state) Runtime::Get().Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * n);
    Runtime::Reset();
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// N characters of 11 objects (a root, two limbs four deep, two leaves on the last
// ones) under one moving root; each frame the root moves and every part's world
// matrix and position are read once, the way the renderer and physics read them.
void BM_WorldPosesOfMovingHierarchy(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime::Reset();
    const int n = static_cast<int>(state.range(0));
    Transform* crowd = GameObject::Create("crowd")->transform();
    std::vector<Transform*> parts;
    for (int i = 0; i < n; ++i) {
        Transform* root = GameObject::Create("npc")->transform();
        root->SetParent(crowd, false);
        root->SetLocalPosition({float(i), 0, 0});
        parts.push_back(root);
        for (int limb = 0; limb < 2; ++limb) {
            Transform* at = root;
            for (int depth = 0; depth < 4; ++depth) {
                Transform* t = GameObject::Create("part")->transform();
                t->SetParent(at, false);
                t->SetLocalPosition({0.1f, 0.2f, 0});
                t->SetLocalEulerAngles({0, 10, 0});
                parts.push_back(t);
                at = t;
            }
            if (limb == 1) {
                Transform* leaf = GameObject::Create("leaf")->transform();
                leaf->SetParent(at, false);
                parts.push_back(leaf);
            }
        }
    }
    float x = 0;
    for (auto _ : state) {
        crowd->SetLocalPosition({x += 0.01f, 0, 0});
        Vector3 sum{};
        for (Transform* t : parts) {
            Matrix4x4 m = t->localToWorldMatrix();
            sum = sum + t->position() + Vector3{m.m[3][0], 0, 0};
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(parts.size()));
    Runtime::Reset();
}
BENCHMARK(BM_WorldPosesOfMovingHierarchy)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// ---- spawning a 15-object character ---------------------------------------------------

// What an NPC's parts carry: a look, an offset and a few tuning numbers.
class Part : public Component {
public:
    std::string mesh;
    Color color;
    Vector3 offset;
    float weight = 1;
    int slot = 0;
    static void Reflect(TypeBuilder<Part>& t) {
        t.Field("mesh", &Part::mesh).Field("color", &Part::color).Field("offset", &Part::offset);
        t.Field("weight", &Part::weight).Field("slot", &Part::slot);
    }
};

// The character's own component: tuning and references to its parts.
class Brain : public Component {
public:
    float speed = 1;
    int health = 100;
    std::string faction;
    Handle<GameObject> head;
    Handle<Part> weapon;
    std::vector<Handle<GameObject>> limbs;
    static void Reflect(TypeBuilder<Brain>& t) {
        t.Field("speed", &Brain::speed).Field("health", &Brain::health).Field("faction", &Brain::faction);
        t.Field("head", &Brain::head).Field("weapon", &Brain::weapon).Field("limbs", &Brain::limbs);
    }
};

// A root, a body, and four limbs of three parts and a head: 15 objects.
Json NpcPrefab() {
    auto part = [](const std::string& name, int slot) {
        return Json{{"name", name},
                    {"transform", {{"position", {0, 0.4, 0}}, {"rotation", {0, 15, 0}}}},
                    {"components", Json::array({{{"type", "Part"}, {"mesh", "Meshes/" + name}, {"color", "#a0b0c0"},
                                                 {"offset", {0, 0.1, 0}}, {"weight", 2.5}, {"slot", slot}}})}};
    };
    Json body = part("Body", 0);
    body["children"] = Json::array();
    for (int limb = 0; limb < 4; ++limb) {
        Json upper = part("Limb" + std::to_string(limb), limb), lower = part("Lower", limb), end = part("End", limb);
        lower["children"] = Json::array({end});
        upper["children"] = Json::array({lower});
        body["children"].push_back(upper);
    }
    body["children"].push_back(part("Head", 9));
    Json root = {{"name", "Npc"},
                 {"components", Json::array({{{"type", "Brain"}, {"speed", 3.5}, {"health", 80}, {"faction", "gang"},
                                              {"head", "Body/Head"}, {"weapon", "Body/Limb1/Lower/End:Part"},
                                              {"limbs", {"Body/Limb0", "Body/Limb1", "Body/Limb2", "Body/Limb3"}}}})},
                 {"children", Json::array({body})}};
    return root;
}

// The same character put together in code, fields set by hand.
GameObject* BuildNpcByCode() {
    Runtime::ActivationScope scope;
    auto part = [](const char* name, int slot, Transform* parent) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition({0, 0.4f, 0});
        go->transform()->SetLocalEulerAngles({0, 15, 0});
        auto* p = go->AddComponent<Part>();
        p->mesh = std::string("Meshes/") + name;
        p->color = {0.63f, 0.69f, 0.75f, 1};
        p->offset = {0, 0.1f, 0};
        p->weight = 2.5f;
        p->slot = slot;
        return go;
    };
    GameObject* root = GameObject::Create("Npc");
    auto* brain = root->AddComponent<Brain>();
    brain->speed = 3.5f;
    brain->health = 80;
    brain->faction = "gang";
    GameObject* body = part("Body", 0, root->transform());
    static const char* kLimbs[] = {"Limb0", "Limb1", "Limb2", "Limb3"};
    for (int limb = 0; limb < 4; ++limb) {
        GameObject* upper = part(kLimbs[limb], limb, body->transform());
        GameObject* end = part("End", limb, part("Lower", limb, upper->transform())->transform());
        brain->limbs.push_back(upper);
        if (limb == 1) brain->weapon = end->GetComponent<Part>();
    }
    brain->head = part("Head", 9, body->transform());
    return root;
}

// Spawns in batches of 64 and deletes each batch outside the timed part (a frame then
// compacts the object list), so the world stays the same size from one iteration to the next.
template <class Spawn>
void SpawnLoop(benchmark::State& state, Spawn spawn) {
    std::vector<GameObject*> spawned;
    spawned.reserve(64);
    for (auto _ : state) {
        GameObject* go = spawn();
        if (!go || !go->GetComponent<Brain>()->weapon) {
            state.SkipWithError("the character was not built whole");
            break;
        }
        spawned.push_back(go);
        if (spawned.size() == 64) {
            state.PauseTiming();
            for (GameObject* s : spawned) DestroyImmediate(s);
            spawned.clear();
            Runtime::Get().Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    for (GameObject* s : spawned) DestroyImmediate(s);
    state.SetItemsProcessed(state.iterations());
}

void SetUpSpawning() {
    Log::SetEcho(false);
    Runtime::Reset();
    Types::Register<Part>();
    Types::Register<Brain>();
}

void BM_SpawnNpcByCode(benchmark::State& state) {
    SetUpSpawning();
    SpawnLoop(state, [] { return BuildNpcByCode(); });
    Runtime::Reset();
}
BENCHMARK(BM_SpawnNpcByCode)->Unit(benchmark::kMicrosecond);

void BM_SpawnNpcFromPrefab(benchmark::State& state) {
    SetUpSpawning();
    Prefab prefab;
    prefab.path = prefab.file = "bench/Npc";
    prefab.root = NpcPrefab();
    SpawnLoop(state, [&] { return Instantiate(prefab); });
    Runtime::Reset();
}
BENCHMARK(BM_SpawnNpcFromPrefab)->Unit(benchmark::kMicrosecond);

void BM_SpawnNpcByClone(benchmark::State& state) {
    SetUpSpawning();
    GameObject* original = BuildNpcByCode();
    SpawnLoop(state, [&] { return Instantiate(original); });
    Runtime::Reset();
}
BENCHMARK(BM_SpawnNpcByClone)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
