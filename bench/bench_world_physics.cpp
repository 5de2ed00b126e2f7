// The physics layer's cost over Bullet itself, on a city block of 500 static boxes:
// 10,000 rays, 1,000 sphere casts, and a physics step with 200 dynamic bodies. Each
// engine figure has a raw-Bullet twin doing the same work in the same program; the
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

// ---- the scene, shared by both sides ------------------------------------------------------

struct Block {
    Vector3 position, size;
    float yaw;  // degrees
};

struct Probe {
    Vector3 origin, direction;  // direction normalized
};

constexpr int kBuildings = 499;  // plus the ground: 500 static boxes
constexpr int kRays = 10000;
constexpr int kCasts = 1000;
constexpr int kBodies = 200;
constexpr int kEpisode = 100;  // steps per timed run of the step benchmarks
constexpr float kRange = 200.0f;
constexpr float kCastRange = 100.0f;
constexpr float kCastRadius = 0.5f;
constexpr float kStep = 0.02f;

const std::vector<Block>& City() {
    static const std::vector<Block> blocks = [] {
        std::vector<Block> out;
        out.push_back({{0, -0.5f, 0}, {1000, 1, 1000}, 0});  // the ground
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> footprint(8, 14), height(6, 40), yaw(-15, 15);
        for (int i = 0; i < kBuildings; ++i) {
            float h = height(rng);
            out.push_back({{(i % 25) * 16.0f, h * 0.5f, (i / 25) * 16.0f}, {footprint(rng), h, footprint(rng)}, yaw(rng)});
        }
        return out;
    }();
    return blocks;
}

std::vector<Probe> MakeProbes(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> x(-10, 400), z(-10, 320), y(1.5f, 30), turn(0, 360), pitch(-30, 10);
    std::vector<Probe> out;
    for (int i = 0; i < count; ++i) {
        Vector3 d = Quaternion::Euler(pitch(rng), turn(rng), 0) * Vector3::forward();
        out.push_back({{x(rng), y(rng), z(rng)}, d.normalized()});
    }
    return out;
}
const std::vector<Probe>& Rays() {
    static const std::vector<Probe> p = MakeProbes(kRays, 11);
    return p;
}
const std::vector<Probe>& Casts() {
    static const std::vector<Probe> p = MakeProbes(kCasts, 23);
    return p;
}

// Bodies start in 50 columns of four, stacked with gaps, on open ground beside the city.
Vector3 BodyStart(int i) { return {-60.0f + (i / 4 % 10) * 2.5f, 1.0f + (i % 4) * 1.6f, -20.0f + (i / 40) * 2.5f}; }

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion Yaw(float degrees) {
    Quaternion q = Quaternion::Euler(0, degrees, 0);
    return {q.x, q.y, q.z, q.w};
}

// ---- the engine side --------------------------------------------------------------------

std::vector<Rigidbody*> g_bodies;

void EngineCity() {
    static bool built = false;
    if (built) return;
    built = true;
    Log::SetEcho(false);
    for (const Block& b : City()) {
        GameObject* go = GameObject::Create("Block");
        go->transform()->SetPositionAndRotation(b.position, Quaternion::Euler(0, b.yaw, 0));
        go->AddComponent<BoxCollider>()->SetSize(b.size);
    }
    Physics::SyncTransforms();
}

void EngineBodies() {
    EngineCity();
    if (!g_bodies.empty()) return;
    for (int i = 0; i < kBodies; ++i) {
        GameObject* go = GameObject::Create("Crate");
        go->transform()->SetPosition(BodyStart(i));
        go->AddComponent<BoxCollider>();
        g_bodies.push_back(go->AddComponent<Rigidbody>());
    }
    Physics::SyncTransforms();
}

// ---- the raw Bullet side ------------------------------------------------------------------

struct RawWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // as the engine does: static boxes sleep
        for (const Block& b : City()) {
            auto shape = std::make_unique<btBoxShape>(Bt(b.size * 0.5f));
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(shape.get());
            obj->setWorldTransform(btTransform(Yaw(b.yaw), Bt(b.position)));
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            obj->forceActivationState(ISLAND_SLEEPING);
            world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(obj));
        }
    }
    void AddBodies() {
        if (!bodies.empty()) return;
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* box = shapes.back().get();
        btVector3 inertia;
        box->calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kBodies; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, box, inertia);
            auto rb = std::make_unique<btRigidBody>(info);
            rb->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(BodyStart(i))));
            rb->setDamping(0.0f, 0.05f);
            rb->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(rb.get());
            bodies.push_back(std::move(rb));
        }
    }
};

RawWorld& Raw() {
    static RawWorld* w = new RawWorld();  // kept to the end: Bullet objects outlive the benchmarks
    return *w;
}

// ---- rays -----------------------------------------------------------------------------------

void BM_Rays_Engine(benchmark::State& state) {
    EngineCity();
    const auto& rays = Rays();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit, kRange);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * rays.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Rays_Engine)->Unit(benchmark::kMillisecond);

void BM_Rays_Bullet(benchmark::State& state) {
    RawWorld& w = Raw();
    const auto& rays = Rays();
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& r : rays) {
            btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * kRange);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            w.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * rays.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_Rays_Bullet)->Unit(benchmark::kMillisecond);

// ---- sphere casts ---------------------------------------------------------------------------

void BM_SphereCasts_Engine(benchmark::State& state) {
    EngineCity();
    const auto& casts = Casts();
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& c : casts) hits += Physics::SphereCast(c.origin, kCastRadius, c.direction, hit, kCastRange);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * casts.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(casts.size()));
}
BENCHMARK(BM_SphereCasts_Engine)->Unit(benchmark::kMillisecond);

void BM_SphereCasts_Bullet(benchmark::State& state) {
    RawWorld& w = Raw();
    const auto& casts = Casts();
    btSphereShape sphere(kCastRadius);
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& c : casts) {
            btTransform from(btQuaternion::getIdentity(), Bt(c.origin));
            btTransform to(btQuaternion::getIdentity(), Bt(c.origin + c.direction * kCastRange));
            btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
            w.world.convexSweepTest(&sphere, from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * casts.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(casts.size()));
}
BENCHMARK(BM_SphereCasts_Bullet)->Unit(benchmark::kMillisecond);

// ---- a step with 200 bodies -------------------------------------------------------------------
// One timed run is an episode of 100 steps from the same start: the crates fall, land
// and pile up. Between runs (untimed) every crate goes back to its start at rest.

void BM_Step200_Engine(benchmark::State& state) {
    EngineBodies();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBodies; ++i) {
            g_bodies[i]->transform()->SetPositionAndRotation(BodyStart(i), Quaternion::identity());
            g_bodies[i]->SetVelocity({});
            g_bodies[i]->SetAngularVelocity({});
        }
        state.ResumeTiming();
        for (int s = 0; s < kEpisode; ++s) Runtime::Get().Step(kStep);  // one fixed step per frame
    }
    state.SetItemsProcessed(state.iterations() * kEpisode);  // items = steps
}
BENCHMARK(BM_Step200_Engine)->Unit(benchmark::kMillisecond);

void BM_Step200_Bullet(benchmark::State& state) {
    RawWorld& w = Raw();
    w.AddBodies();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBodies; ++i) {
            btRigidBody* rb = w.bodies[i].get();
            rb->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Bt(BodyStart(i))));
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->activate(true);
            w.world.updateSingleAabb(rb);
        }
        state.ResumeTiming();
        for (int s = 0; s < kEpisode; ++s) w.world.stepSimulation(kStep, 0);
    }
    state.SetItemsProcessed(state.iterations() * kEpisode);
}
BENCHMARK(BM_Step200_Bullet)->Unit(benchmark::kMillisecond);

// ---- the ratios ---------------------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> time;  // real time per run, in the benchmark's unit
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) time[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char* what;
        const char* engine;
        const char* bullet;
        double perRun;  // items in one run, for the per-item figure
        const char* item;
    } pairs[] = {{"10,000 rays", "BM_Rays_Engine", "BM_Rays_Bullet", kRays, "ray"},
                 {"1,000 sphere casts", "BM_SphereCasts_Engine", "BM_SphereCasts_Bullet", kCasts, "cast"},
                 {"step, 200 bodies", "BM_Step200_Engine", "BM_Step200_Bullet", kEpisode, "step"}};
    std::printf("\n%-20s %12s %12s %8s\n", "work", "engine", "bullet", "ratio");
    for (const Pair& p : pairs) {
        auto e = reporter.time.find(p.engine), b = reporter.time.find(p.bullet);
        if (e == reporter.time.end() || b == reporter.time.end()) continue;
        // Times are in milliseconds per run; per item in microseconds.
        std::printf("%-20s %9.2f us %9.2f us %7.3fx   (per %s)\n", p.what, e->second * 1000.0 / p.perRun,
                    b->second * 1000.0 / p.perRun, e->second / b->second, p.item);
    }
    benchmark::Shutdown();
    return 0;
}
