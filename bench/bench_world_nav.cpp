// Agents crossing a 200 m x 200 m street grid, one benchmark iteration per frame, at
// each crowd size of --agents=100,400 (the default).
//
// BM_NavAgentsStep    our frame: the game's arrival check and SetDestination, then the
//                     navigation update (crowd step, braking, transforms, turning).
// BM_RawDetourStep    the same walk with a Detour crowd driven directly on the same mesh,
//                     copying positions out as any caller must.
// BM_NavAgentsFrame   a whole runtime frame with the agents, for reference.
// BM_BakeStreetGrid   baking the grid (the scene-load cost).
// BM_OursVsRawInterleaved  both walks in one run, alternating frames; its counters give
//                     each side's mean frame time and the ratio (the figure to watch
//                     on a shared machine).
// All runs of a size take the same fixed number of frames from the same start, so they
// see the same mix of walking and path planning.
#include <benchmark/benchmark.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "BenchSizes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInternal.h"
#include "engine/nav/NavSystem.h"

namespace {

using eng::Vector3;

constexpr int kFramesPerRun = 3000;  // 50 s of walking: many arrivals and re-plans
constexpr float kDt = 1.0f / 60.0f;
constexpr float kStop = 1.0f;
constexpr int kDestinations = 64;

struct Soup {
    std::vector<Vector3> verts;
    std::vector<int> indices;
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        int base = static_cast<int>(verts.size());
        verts.insert(verts.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Box(Vector3 lo, Vector3 hi) {
        Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        Quad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z});
        Quad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z});
        Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
    }
};

// 5 x 5 blocks of 30 m buildings with 10 m streets between them and round the edge.
const Soup& StreetGrid() {
    static Soup s = [] {
        Soup g;
        g.Quad({-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100});
        for (int bx = 0; bx < 5; ++bx)
            for (int bz = 0; bz < 5; ++bz) {
                float x = -95.0f + bx * 40.0f, z = -95.0f + bz * 40.0f;
                g.Box({x, 0, z}, {x + 30.0f, 12.0f, z + 30.0f});
            }
        return g;
    }();
    return s;
}

// Street points (never roofs), the same for every run: starts, then destination lists.
struct Plan {
    std::vector<Vector3> starts;
    std::vector<std::vector<Vector3>> destinations;
};

// One plan per crowd size; a larger crowd starts with the smaller one's agents.
const Plan& MakePlan(const eng::NavMesh& mesh, int agents) {
    static std::map<int, Plan> plans;
    auto [it, made] = plans.try_emplace(agents);
    Plan& p = it->second;
    if (!made) return p;
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(-98.0f, 98.0f);
    auto street = [&]() {
        for (;;) {
            eng::NavMeshHit hit;
            if (mesh.SamplePosition({u(rng), 0.0f, u(rng)}, 1.5f, hit)) return hit.position;
        }
    };
    for (int i = 0; i < agents; ++i) {
        p.starts.push_back(street());
        std::vector<Vector3> d;
        Vector3 last = p.starts.back();
        while (static_cast<int>(d.size()) < kDestinations) {
            Vector3 c = street();
            if (Vector3::Distance(c, last) < 80.0f) continue;  // make them cross the grid
            d.push_back(c);
            last = c;
        }
        p.destinations.push_back(std::move(d));
    }
    return p;
}

void FreshWorld() {
    eng::Log::SetEcho(false);
    eng::Runtime::Reset();
    const Soup& g = StreetGrid();
    if (!eng::NavSystem::Get().Bake(g.verts, g.indices)) std::abort();
}

struct OurAgents {
    std::vector<eng::NavMeshAgent*> agents;
    std::vector<int> next;
    const Plan* plan = nullptr;

    explicit OurAgents(int count) {
        FreshWorld();
        plan = &MakePlan(eng::NavSystem::Get().navMesh(), count);
        for (int i = 0; i < count; ++i) {
            eng::GameObject* go = eng::GameObject::Create("Walker");
            go->transform()->SetPosition(plan->starts[static_cast<size_t>(i)]);
            auto* a = go->AddComponent<eng::NavMeshAgent>();
            a->stoppingDistance = kStop;
            agents.push_back(a);
        }
        next.assign(agents.size(), 0);
        eng::Runtime::Get().Step(kDt);  // sets the frame time the navigation update reads
    }
    // The game's side: a new destination for every agent that has arrived.
    void Think() {
        for (size_t i = 0; i < agents.size(); ++i) {
            eng::NavMeshAgent* a = agents[i];
            if (a->pathPending() || a->remainingDistance() > a->stoppingDistance) continue;
            auto& d = plan->destinations[i];
            a->SetDestination(d[static_cast<size_t>(next[i]++ % kDestinations)]);
        }
    }
};

void BM_NavAgentsStep(benchmark::State& state) {
    OurAgents world(static_cast<int>(state.range(0)));
    eng::NavSystem& nav = eng::NavSystem::Get();
    for (auto _ : state) {
        world.Think();
        nav.Update();
    }
    int arrivals = 0;
    for (int n : world.next) arrivals += n;
    state.counters["destinations"] = arrivals;
}
void BM_NavAgentsFrame(benchmark::State& state) {
    OurAgents world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.Think();
        eng::Runtime::Get().Step(kDt);
    }
}
// The same walk written straight against Detour, with NavSystem's crowd settings.
struct RawCrowd {
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = nullptr;
    const Plan* plan = nullptr;
    std::vector<int> idx, next;
    std::vector<Vector3> positions, velocities;

    RawCrowd(eng::NavMesh& mesh, int count) : plan(&MakePlan(mesh, count)) {
        int capacity = 64;  // the size our crowd grows to: doubling from 64
        while (capacity < count) capacity *= 2;
        crowd->init(capacity, 2.0f, mesh.impl().nav);
        dtObstacleAvoidanceParams oa;
        std::memcpy(&oa, crowd->getObstacleAvoidanceParams(0), sizeof(oa));
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &oa);
        query = mesh.impl().query;
        dtCrowdAgentParams p;
        std::memset(&p, 0, sizeof(p));
        p.radius = 0.4f;
        p.height = 1.8f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        for (int i = 0; i < count; ++i) idx.push_back(crowd->addAgent(&plan->starts[static_cast<size_t>(i)].x, &p));
        next.assign(idx.size(), 0);
        positions.resize(idx.size());
        velocities.resize(idx.size());
    }
    ~RawCrowd() { dtFreeCrowd(crowd); }

    void Step() {
        const float ext[3] = {2, 2, 2};
        for (size_t i = 0; i < idx.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(idx[i]);
            bool arrived = ag->targetState == DT_CROWDAGENT_TARGET_NONE;
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
                (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
                float rem = 0;
                const float* from = ag->npos;
                for (int c = 0; c < ag->ncorners; ++c) {
                    rem += dtVdist(from, &ag->cornerVerts[c * 3]);
                    from = &ag->cornerVerts[c * 3];
                }
                arrived = rem <= kStop;
            }
            if (!arrived) continue;
            const Vector3& d = plan->destinations[i][static_cast<size_t>(next[i]++ % kDestinations)];
            dtPolyRef ref = 0;
            float nearest[3];
            query->findNearestPoly(&d.x, ext, crowd->getFilter(0), &ref, nearest);
            if (ref) crowd->requestMoveTarget(idx[i], ref, nearest);
        }
        crowd->update(kDt, nullptr);
        // Any caller copies the results out to whatever draws the agents.
        for (size_t i = 0; i < idx.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(idx[i]);
            std::memcpy(&positions[i].x, ag->npos, sizeof(float) * 3);
            std::memcpy(&velocities[i].x, ag->vel, sizeof(float) * 3);
        }
        benchmark::DoNotOptimize(positions.data());
    }
};

void BM_RawDetourStep(benchmark::State& state) {
    FreshWorld();
    RawCrowd raw(eng::NavSystem::Get().navMesh(), static_cast<int>(state.range(0)));
    for (auto _ : state) raw.Step();
    int arrivals = 0;
    for (int n : raw.next) arrivals += n;
    state.counters["destinations"] = arrivals;
}
// Both walks in one run, frame by frame, so a busy machine slows them alike; the
// counters give each side's mean frame and their ratio.
void BM_OursVsRawInterleaved(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OurAgents ours(count);
    RawCrowd raw(eng::NavSystem::Get().navMesh(), count);
    eng::NavSystem& nav = eng::NavSystem::Get();
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours.Think();
        nav.Update();
        auto t1 = Clock::now();
        raw.Step();
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["ours_us"] = oursUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = oursUs / rawUs;
}
void BM_BakeStreetGrid(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const Soup& g = StreetGrid();
    for (auto _ : state) {
        eng::NavMesh mesh;
        if (!mesh.Bake(g.verts, g.indices)) state.SkipWithError("bake failed");
        benchmark::DoNotOptimize(mesh.polygonCount());
    }
}

}  // namespace

// Repetitions come from --benchmark_repetitions (3 gives a spread worth reading).
int main(int argc, char** argv) {
    for (int n : TakeSizes(argc, argv, "agents", {100, 400})) {
        struct Run {
            const char* name;
            void (*fn)(benchmark::State&);
        };
        for (const Run& r : {Run{"BM_NavAgentsStep", BM_NavAgentsStep}, Run{"BM_NavAgentsFrame", BM_NavAgentsFrame},
                             Run{"BM_RawDetourStep", BM_RawDetourStep},
                             Run{"BM_OursVsRawInterleaved", BM_OursVsRawInterleaved}})
            benchmark::RegisterBenchmark(r.name, r.fn)->Arg(n)->Iterations(kFramesPerRun)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_BakeStreetGrid", BM_BakeStreetGrid)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
