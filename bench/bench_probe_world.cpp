// The probe world: the engine's bookkeeping under a mission-sized load, headless.
//
// 1,000 static boxes (a box collider and a mesh renderer each) and N NPC-like objects:
// a root with an updating component, a kinematic body and a capsule, carrying 10 parts
// with mesh renderers up to 4 deep (11 objects per NPC). One camera looks at it all.
//
//   bench_probe_world [--npcs=100,400] [Google Benchmark flags]
//
// Each figure is a function named BM_Probe<What>; add new ones beside these with the same
// world (BuildProbeWorld) so they stay comparable.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "BenchSizes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

constexpr int kStaticBoxes = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// What an NPC's brain costs the frame at the least: one Update that walks its root.
class ProbeWalker : public Component {
public:
    ProbeWalker() { SetPhases(Phase::Update); }
    float phase = 0;

protected:
    void Update() override {
        phase += Time::deltaTime();
        transform()->SetLocalPosition(transform()->localPosition() + Vector3{0.01f, 0, (phase > 1 ? -0.01f : 0.01f)});
        if (phase > 2) phase = 0;
    }
};

GameObject* Part(Transform* parent, const char* name, Vector3 at, PrimitiveType shape) {
    auto* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalScale({0.3f, 0.3f, 0.3f});
    go->AddComponent<MeshRenderer>()->primitive = shape;
    return go;
}

// Root + 10 parts: body, head, two arms of three links (4 deep), two legs.
GameObject* MakeNpc(Vector3 at) {
    auto* root = GameObject::Create("Npc");
    root->transform()->SetPosition(at);
    root->AddComponent<ProbeWalker>();
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    Transform* body = Part(root->transform(), "Body", {0, 1, 0}, PrimitiveType::Cube)->transform();
    Part(body, "Head", {0, 0.8f, 0}, PrimitiveType::Sphere);
    for (float side : {-1.0f, 1.0f}) {
        Transform* arm = Part(body, "Arm", {side * 0.5f, 0.3f, 0}, PrimitiveType::Capsule)->transform();
        Transform* forearm = Part(arm, "Forearm", {0, -0.4f, 0}, PrimitiveType::Capsule)->transform();
        Part(forearm, "Hand", {0, -0.3f, 0}, PrimitiveType::Sphere);
        Part(body, "Leg", {side * 0.2f, -0.9f, 0}, PrimitiveType::Capsule);
    }
    return root;
}

Vector3 NpcSpot(int i) { return {float(i % 20) * 3.0f - 30.0f, 0, float(i / 20) * 3.0f}; }

struct ProbeWorld {
    std::vector<GameObject*> npcs;
};

ProbeWorld BuildProbeWorld(int npcCount) {
    Log::SetEcho(false);
    Runtime::Reset();
    Time::SetFixedDeltaTime(kFrame);  // one physics step a frame
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 20, -60});
    cam->transform()->SetEulerAngles({20, 0, 0});
    for (int i = 0; i < kStaticBoxes; ++i) {
        auto* box = GameObject::Create("Box");
        box->transform()->SetPosition({float(i % 40) * 4.0f - 80.0f, -1, float(i / 40) * 4.0f - 20.0f});
        box->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
        box->AddComponent<MeshRenderer>();
    }
    ProbeWorld world;
    for (int i = 0; i < npcCount; ++i) world.npcs.push_back(MakeNpc(NpcSpot(i)));
    Runtime::Get().Step(kFrame);  // Start calls, bodies enter the world
    return world;
}

// One whole headless frame: updates, a physics step, listing for the camera (null backend).
void BM_ProbeFrame(benchmark::State& state) {
    BuildProbeWorld(int(state.range(0)));
    for (auto _ : state) Runtime::Get().Step(kFrame);
    state.counters["objects"] = double(Runtime::Get().objectCount());
    Runtime::Reset();
}

// The renderer's part of that frame: listing and culling the meshes for the camera.
void BM_ProbeListMeshes(benchmark::State& state) {
    BuildProbeWorld(int(state.range(0)));
    Renderer& r = Renderer::Get();
    for (auto _ : state) {
        r.PrepareFrame();
        benchmark::DoNotOptimize(r.stats().meshes);
    }
    state.counters["listed"] = double(r.stats().meshes);
    Runtime::Reset();
}

// Destroying one NPC (11 objects) as the frame's destruction queue does; only the
// destruction is timed, a replacement is built outside the clock so the world keeps its
// size. The NPCs go oldest first and no frame runs in between, so the one destroyed was
// last touched long ago: the figure includes the cache misses of a cold object.
void BM_ProbeDestroyNpc(benchmark::State& state) {
    ProbeWorld world = BuildProbeWorld(int(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        const size_t i = next++ % world.npcs.size();
        auto start = std::chrono::steady_clock::now();
        DestroyImmediate(world.npcs[i]);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        world.npcs[i] = MakeNpc(NpcSpot(int(i)));
    }
    Runtime::Reset();
}

// The same in a running world: a frame (outside the clock) between destructions, so the
// NPC destroyed was updated and listed in the frame before, as in a game.
void BM_ProbeDestroyNpcInRunningWorld(benchmark::State& state) {
    ProbeWorld world = BuildProbeWorld(int(state.range(0)));
    size_t next = 0;
    for (auto _ : state) {
        const size_t i = next++ % world.npcs.size();
        Runtime::Get().Step(kFrame);
        auto start = std::chrono::steady_clock::now();
        DestroyImmediate(world.npcs[i]);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        world.npcs[i] = MakeNpc(NpcSpot(int(i)));
    }
    Runtime::Reset();
}

}  // namespace

int main(int argc, char** argv) {
    for (int n : TakeSizes(argc, argv, "npcs", {100, 400})) {
        benchmark::RegisterBenchmark("BM_ProbeFrame", BM_ProbeFrame)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_ProbeListMeshes", BM_ProbeListMeshes)->Arg(n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_ProbeDestroyNpc", BM_ProbeDestroyNpc)
            ->Arg(n)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        // A frame per iteration: a fixed count keeps the run short.
        benchmark::RegisterBenchmark("BM_ProbeDestroyNpcInRunningWorld", BM_ProbeDestroyNpcInRunningWorld)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(1000)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
