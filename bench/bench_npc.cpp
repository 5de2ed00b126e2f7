// Armed NPCs on the first city block, one benchmark iteration per frame, at each crowd
// size of --npcs=100,400 (the default).
//
// BM_NpcFrame      the whole frame with the crowd fighting: officers (faction 1) and
//                  soldiers (faction 2) stand in two halves of the street and the yards,
//                  see and hear each other and the player, chase on the nav mesh and shoot
//                  in bursts. Nobody dies (their health is out of reach), so every frame of
//                  the run sees the same kind of fight.
// BM_NpcFrameNoAI  the same fight with every AI switched off after the warm-up: the bodies,
//                  agents, animators and guns still stand in the frame, only the brains
//                  (perception, decisions, paths, shots, and the moves they order) are gone.
// The difference of the two is the AI's share. After the runs a table gives, per size, both
// frames, the AI's share and its cost per NPC (means of CPU time over the timed frames; on a shared
// machine run with --benchmark_repetitions=3 and read the table's best). The counter
// allocs/frame counts the heap allocations of a timed frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "BenchSizes.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "game/Game.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/NPCRegistry.h"
#include "game/player/FPSPlayer.h"

// Every heap allocation of the program counts here, so a frame can tell how many it made.
namespace {
std::atomic<long long> gAllocations{0};
}
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 300;  // five seconds: the crowd has met and the shooting has begun
constexpr int kTimedFrames = 600;

std::vector<int> gSizes;
// CPU time of this thread: the table stays readable on a machine shared with other work.
double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Best mean frame (microseconds of CPU) per size, with and without AI, for the closing table.
std::map<int, double> gBestWith, gBestWithout;

// Standing room on the block's nav mesh, a metre and a half apart, ordered from the front:
// officers south of z = 10, nearest to it first, soldiers north of z = 18 likewise, so any
// crowd size starts with the two sides 8 m apart (within sight, beyond shooting range).
std::vector<Vector3> Spots(bool officer) {
    std::vector<Vector3> out;
    const NavMesh& mesh = NavSystem::Get().navMesh();
    for (float z = -11.0f; z <= 39.0f; z += 1.5f)
        for (float x = -29.0f; x <= 29.0f; x += 1.5f) {
            if (officer ? z > 10.0f : z < 18.0f) continue;
            NavMeshHit hit;
            if (mesh.SamplePosition({x, 0.2f, z}, 0.3f, hit) && hit.position.y < 0.5f) out.push_back(hit.position);
        }
    const float front = officer ? 10.0f : 18.0f;
    std::stable_sort(out.begin(), out.end(), [front](Vector3 a, Vector3 b) {
        return std::abs(a.z - front) + 0.3f * std::abs(a.x) < std::abs(b.z - front) + 0.3f * std::abs(b.x);
    });
    return out;
}

void Load(int npcs, bool withAI) {
    Log::SetEcho(false);
    ResetGame(11);
    Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
    RegisterGame(GameHost::None);
    Instantiate(Resources::Load("World/CityBlock"));
    Instantiate(Resources::Load("Player/PlayerRig"));
    GameObject::Create(NPCRegistry::kObjectName)->AddComponent<NPCRegistry>();
    const int mask = ~((1 << 2) | (1 << 11) | (1 << 13) | (1 << 18) | (1 << 20) | (1 << 22));
    NavSystem::Get().BakeFromSettings(nlohmann::json{{"agentRadius", 0.4}, {"layerMask", mask}});
    Runtime::Get().Step(kFrame);
    if (auto* player = FindObjectOfType<FPSPlayer>()) player->invulnerable = true;

    const std::vector<Vector3> officerSpots = Spots(true), soldierSpots = Spots(false);
    auto officer = Resources::Load("NPC/Officer");
    auto soldier = Resources::Load("NPC/Soldier");
    std::vector<AI*> crowd;
    for (int i = 0; i < npcs; ++i) {
        const bool isOfficer = i % 2 == 0;
        GameObject* go = Instantiate(isOfficer ? officer : soldier);
        const std::vector<Vector3>& spots = isOfficer ? officerSpots : soldierSpots;
        go->transform()->SetPosition(spots[size_t(i / 2) % spots.size()]);
        go->transform()->SetEulerAngles({0, isOfficer ? 0.0f : 180.0f, 0});
        go->GetComponent<CharacterDamage>()->hitPoints = 1e30f;
        crowd.push_back(go->GetComponent<AI>());
    }
    Runtime::Get().Step(kFrame);  // starts: every NPC takes its post on the mesh
    for (int i = 0; i < kWarmUpFrames; ++i) Runtime::Get().Step(kFrame);
    // Both runs start from the same fight; without AI the crowd stands where it was.
    if (!withAI)
        for (AI* ai : crowd) {
            ai->StopAllCoroutines();
            ai->SetEnabled(false);
            if (ai->agent) ai->agent->Stop();
        }
    for (int i = 0; i < 30; ++i) Runtime::Get().Step(kFrame);  // bursts in flight end
}

void Run(benchmark::State& state, bool withAI) {
    const int npcs = static_cast<int>(state.range(0));
    Load(npcs, withAI);
    const long long before = gAllocations.load();
    const double start = ThreadCpuMicros();
    for (auto _ : state) Runtime::Get().Step(kFrame);
    const double frames = static_cast<double>(state.iterations());
    const double us = (ThreadCpuMicros() - start) / frames;
    std::map<int, double>& best = withAI ? gBestWith : gBestWithout;
    if (!best.count(npcs) || us < best[npcs]) best[npcs] = us;
    state.counters["allocs/frame"] = static_cast<double>(gAllocations.load() - before) / frames;
    state.counters["npcs"] = npcs;
    ResetGame(11);
}

void BM_NpcFrame(benchmark::State& state) { Run(state, true); }
void BM_NpcFrameNoAI(benchmark::State& state) { Run(state, false); }

}  // namespace

int main(int argc, char** argv) {
    gSizes = TakeSizes(argc, argv, "npcs", {100, 400});
    for (int n : gSizes) {
        benchmark::RegisterBenchmark("BM_NpcFrame", BM_NpcFrame)->Arg(n)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_NpcFrameNoAI", BM_NpcFrameNoAI)
            ->Arg(n)
            ->Iterations(kTimedFrames)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%6s %12s %12s %12s %14s\n", "npcs", "frame ms", "no-AI ms", "AI ms", "AI us per NPC");
    for (int n : gSizes) {
        if (!gBestWith.count(n) || !gBestWithout.count(n)) continue;
        const double ai = gBestWith[n] - gBestWithout[n];
        std::printf("%6d %12.3f %12.3f %12.3f %14.2f\n", n, gBestWith[n] / 1000, gBestWithout[n] / 1000, ai / 1000, ai / n);
    }
    return 0;
}
