// The physics layer's cost over Bullet itself, on a city block of 500 static boxes:
// batches of rays, of sphere casts, and a physics step with dynamic bodies, each at the
// sizes given (--rays=1000,10000 --casts=1000 --bodies=200,800 are the defaults). Each
// engine figure has a raw-Bullet twin doing the same work in the same program; the
// ratios are printed at the end (medians when there are repetitions).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BenchSizes.h"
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
    // The centre of the box and its full edge lengths; the Bullet side halves size, because
    // btBoxShape takes half extents.
    Vector3 position, size;
    float yaw;  // degrees
};

struct Probe {
    Vector3 origin, direction;  // direction normalized
};

// In rows of 25 these fill 19 full rows and a last one of 24.
constexpr int kBuildings = 499;  // plus the ground: 500 static boxes
constexpr int kEpisode = 100;  // steps per timed run of the step benchmarks
constexpr float kRange = 200.0f;
constexpr float kCastRange = 100.0f;
constexpr float kCastRadius = 0.5f;
// Seconds per step, so an episode of 100 steps covers 2 simulated seconds.
constexpr float kStep = 0.02f;

// Built on the first call and then shared: the engine scene and the raw world both loop over this
// one vector, so they hold the same boxes.
const std::vector<Block>& City() {
    static const std::vector<Block> blocks = [] {
        std::vector<Block> out;
        // Centred half a unit down with a height of 1, so its top face lies at y = 0, where the
        // buildings stand.
        out.push_back({{0, -0.5f, 0}, {1000, 1, 1000}, 0});  // the ground
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> footprint(8, 14), height(6, 40), yaw(-15, 15);
        for (int i = 0; i < kBuildings; ++i) {
            // Drawn ahead of the push because it is used twice: as the height, and halved as the
            // centre's y, which puts the base on the ground.
            float h = height(rng);
            // Building 27 lands in column 2, row 1, so at x = 32, z = 16. Braces evaluate left to
            // right, which fixes the order of the random draws: width, depth, then yaw.
            out.push_back({{(i % 25) * 16.0f, h * 0.5f, (i / 25) * 16.0f}, {footprint(rng), h, footprint(rng)}, yaw(rng)});
        }
        return out;
    }();
    return blocks;
}

// Starts are spread over the city's area between 1.5 and 30 up, while buildings are 6 to 40 tall,
// so a probe may begin inside one.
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
// The first n probes of one fixed sequence, so a larger batch holds the smaller one.
const std::vector<Probe>& Probes(int n, unsigned seed) {
    // Entries are never erased and a std::map does not move its elements, so the references handed
    // out stay valid as further sizes are added.
    static std::map<std::pair<int, unsigned>, std::vector<Probe>> made;
    auto it = made.find({n, seed});
    if (it == made.end()) it = made.emplace(std::pair{n, seed}, MakeProbes(n, seed)).first;
    return it->second;
}
// Both twins of a benchmark fetch their probes here or from Casts, so they get the same vector.
// The two seeds give rays and casts different probes.
const std::vector<Probe>& Rays(int n) { return Probes(n, 11); }
const std::vector<Probe>& Casts(int n) { return Probes(n, 23); }

// Bodies start in columns of four, stacked with gaps, ten columns a row, on open ground
// beside the city.
Vector3 BodyStart(int i) { return {-60.0f + (i / 4 % 10) * 2.5f, 1.0f + (i % 4) * 1.6f, -20.0f + (i / 40) * 2.5f}; }

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
// Goes through the engine's own Euler conversion, so a yaw in degrees means the same rotation on
// both sides.
btQuaternion Yaw(float degrees) {
    Quaternion q = Quaternion::Euler(0, degrees, 0);
    return {q.x, q.y, q.z, q.w};
}

// ---- the engine side --------------------------------------------------------------------

std::vector<Rigidbody*> g_bodies;

// Every engine benchmark comes through here first. The scene outlives a single benchmark, so
// without the guard each call would add another 500 boxes.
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

// The library may call a benchmark function several times while it settles on an iteration count.
// The crates are kept between those calls and rebuilt only when the count changes.
void EngineBodies(int count) {
    EngineCity();
    if (static_cast<int>(g_bodies.size()) == count) return;
    // The objects go first, while the pointers still lead to them; after the clear nothing here
    // could reach them.
    for (Rigidbody* b : g_bodies) DestroyImmediate(b->gameObject());
    g_bodies.clear();
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Crate");
        // Crate 47 is in column 11 % 10 = 1, level 3, row 1, which gives (-57.5, 5.8, -17.5).
        // Levels are 1.6 apart, so crates one unit high start with gaps of 0.6.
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
    // Takes the addresses of the four members above, and members are constructed in declaration
    // order, so those must stay ahead of it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The world and the collision objects hold plain pointers; these vectors are the owners, and
    // an entry must not go while the world still uses it.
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
            // Must be set before the object is added: adding computes the broadphase box from this
            // transform, and a sleeping object's box is not refreshed by later steps.
            obj->setWorldTransform(btTransform(Yaw(b.yaw), Bt(b.position)));
            obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            obj->forceActivationState(ISLAND_SLEEPING);
            // Static boxes get a mask without the static group, so no pairs form among the 500 of
            // them. Rays and sweeps use the default group, which the mask still contains, so they
            // hit.
            world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Moving a unique_ptr leaves the object where it is, so the addresses given to Bullet
            // above stay good.
            shapes.push_back(std::move(shape));
            statics.push_back(std::move(obj));
        }
    }
    void SetBodies(int count) {
        if (static_cast<int>(bodies.size()) == count) return;
        // Each body leaves the world before the clear deletes it; otherwise the world would keep
        // dangling pointers.
        for (auto& rb : bodies) world.removeRigidBody(rb.get());
        bodies.clear();
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* box = shapes.back().get();
        btVector3 inertia;
        // For mass 1 and edges of 1 this gives 1/12 * (1 + 1), about 0.167, on each axis. All
        // crates share the one shape and this inertia.
        box->calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < count; ++i) {
            // With no motion state and no start transform the body begins at the origin, so it is
            // placed explicitly before it joins the world.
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
    const auto& rays = Rays(static_cast<int>(state.range(0)));
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& r : rays) hits += Physics::Raycast(r.origin, r.direction, hit, kRange);
        benchmark::DoNotOptimize(hits);
    }
    // The hits add up over all iterations, so the divisor does too: 1500 hits in 3 iterations of
    // 1000 rays is 50%.
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * rays.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
void BM_Rays_Bullet(benchmark::State& state) {
    RawWorld& w = Raw();
    const auto& rays = Rays(static_cast<int>(state.range(0)));
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& r : rays) {
            // Bullet takes end points, not a direction and a length. Because directions have unit
            // length, the segment is exactly kRange long, matching the engine call.
            btVector3 from = Bt(r.origin), to = Bt(r.origin + r.direction * kRange);
            // A new callback for each ray: it keeps the closest hit fraction so far, and a reused
            // one would ignore farther hits of the next ray.
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            w.world.rayTest(from, to, cb);
            hits += cb.hasHit();
        }
        benchmark::DoNotOptimize(hits);
    }
    // Worked out as on the engine side, so the two figures can be compared: a clear difference
    // would mean the twins are not doing the same work.
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * rays.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
// ---- sphere casts ---------------------------------------------------------------------------

void BM_SphereCasts_Engine(benchmark::State& state) {
    EngineCity();
    const auto& casts = Casts(static_cast<int>(state.range(0)));
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& c : casts) hits += Physics::SphereCast(c.origin, kCastRadius, c.direction, hit, kCastRange);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit%"] = 100.0 * hits / (static_cast<double>(state.iterations()) * casts.size());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(casts.size()));
}
void BM_SphereCasts_Bullet(benchmark::State& state) {
    RawWorld& w = Raw();
    const auto& casts = Casts(static_cast<int>(state.range(0)));
    // One shape serves every cast and is made before the loop, so its construction is not timed.
    btSphereShape sphere(kCastRadius);
    int hits = 0;
    for (auto _ : state) {
        for (const Probe& c : casts) {
            // Both ends have the same rotation, so the sweep is a pure translation.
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
// ---- a step with N bodies ----------------------------------------------------------------------
// One timed run is an episode of 100 steps from the same start: the crates fall, land
// and pile up. Between runs (untimed) every crate goes back to its start at rest.

void BM_Step_Engine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    EngineBodies(count);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            // The last episode left the crates fallen and moving or piled up. Position and both
            // velocities are reset, or each run would start from a different scene.
            g_bodies[i]->transform()->SetPositionAndRotation(BodyStart(i), Quaternion::identity());
            g_bodies[i]->SetVelocity({});
            g_bodies[i]->SetAngularVelocity({});
        }
        state.ResumeTiming();
        for (int s = 0; s < kEpisode; ++s) Runtime::Get().Step(kStep);  // one fixed step per frame
    }
    state.SetItemsProcessed(state.iterations() * kEpisode);  // items = steps
}
void BM_Step_Bullet(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    RawWorld& w = Raw();
    w.SetBodies(count);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < count; ++i) {
            btRigidBody* rb = w.bodies[i].get();
            // The bodies have no motion state, so the reset writes to the body itself.
            rb->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), Bt(BodyStart(i))));
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            // A crate may have fallen asleep in the last episode, and setting velocities does not
            // wake it; without this it would hang at its start position.
            rb->activate(true);
            // Setting the transform leaves the broadphase box at the old place; this moves it
            // along.
            w.world.updateSingleAabb(rb);
        }
        state.ResumeTiming();
        // Zero substeps makes Bullet take exactly one step of the given length, with no time
        // accumulated or interpolated between calls.
        for (int s = 0; s < kEpisode; ++s) w.world.stepSimulation(kStep, 0);
    }
    state.SetItemsProcessed(state.iterations() * kEpisode);
}
// ---- the ratios ---------------------------------------------------------------------------------

// Keeps each run's real time per benchmark and size: the median aggregate when there are
// repetitions (with or without --benchmark_report_aggregates_only), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> time;  // "BM_Rays_Engine/10000" -> time per run, in its unit
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            // Must come out the same as the name plus "/" plus size that main looks up, such as
            // "BM_Step_Bullet/200".
            const std::string key = r.run_name.function_name + "/" + r.run_name.args;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                time[key] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && !medians_.count(key))
                time[key] = r.GetAdjustedRealTime();
            // Any aggregate marks the key, not just the median, and from then on single runs
            // cannot overwrite it. With runs of 10, 11 and 14, time holds 14 until the median
            // replaces it with 11.
            if (r.run_type == Run::RT_Aggregate) medians_.insert(key);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians_;
};

struct Sizes {
    std::vector<int> rays, casts, bodies;
};

}  // namespace

int main(int argc, char** argv) {
    // The program's own size flags are read before the library sees the arguments, since any flag
    // still unrecognized after Initialize ends the program with 1.
    Sizes sizes{TakeSizes(argc, argv, "rays", {1000, 10000}), TakeSizes(argc, argv, "casts", {1000}),
                TakeSizes(argc, argv, "bodies", {200, 800})};
    auto add = [](const char* name, void (*fn)(benchmark::State&), const std::vector<int>& ns) {
        // The table at the end relies on this unit when it converts to microseconds.
        for (int n : ns) benchmark::RegisterBenchmark(name, fn)->Arg(n)->Unit(benchmark::kMillisecond);
    };
    add("BM_Rays_Engine", BM_Rays_Engine, sizes.rays);
    add("BM_Rays_Bullet", BM_Rays_Bullet, sizes.rays);
    add("BM_SphereCasts_Engine", BM_SphereCasts_Engine, sizes.casts);
    add("BM_SphereCasts_Bullet", BM_SphereCasts_Bullet, sizes.casts);
    // Steps are registered last and benchmarks run in this order by default, so the rays and casts
    // are measured before any crates exist in the shared worlds.
    add("BM_Step_Engine", BM_Step_Engine, sizes.bodies);
    add("BM_Step_Bullet", BM_Step_Bullet, sizes.bodies);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char* what;
        const char* engine;
        const char* bullet;
        // Refers into sizes, which lives until main returns.
        const std::vector<int>& ns;
        bool perItem;  // the run is n items (rays, casts); else n sizes one episode of steps
        const char* item;
    } pairs[] = {{"rays", "BM_Rays_Engine", "BM_Rays_Bullet", sizes.rays, true, "ray"},
                 {"sphere casts", "BM_SphereCasts_Engine", "BM_SphereCasts_Bullet", sizes.casts, true, "cast"},
                 {"step, bodies", "BM_Step_Engine", "BM_Step_Bullet", sizes.bodies, false, "step"}};
    std::printf("\n%-20s %8s %12s %12s %8s\n", "work", "size", "engine", "bullet", "ratio");
    for (const Pair& p : pairs) {
        for (int n : p.ns) {
            const std::string at = "/" + std::to_string(n);
            auto e = reporter.time.find(p.engine + at), b = reporter.time.find(p.bullet + at);
            // A filter on the command line can leave out one side; a ratio needs both, so that row
            // is skipped.
            if (e == reporter.time.end() || b == reporter.time.end()) continue;
            // Times are in milliseconds per run; per item in microseconds.
            const double perRun = p.perItem ? n : kEpisode;
            std::printf("%-20s %8d %9.2f us %9.2f us %7.3fx   (per %s)\n", p.what, n, e->second * 1000.0 / perRun,
                        b->second * 1000.0 / perRun, e->second / b->second, p.item);
        }
    }
    benchmark::Shutdown();
    return 0;
}
