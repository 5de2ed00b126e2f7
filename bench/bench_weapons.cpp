// The weapon's cost. On the first city block with the player rig holding a test rifle:
//   BM_FrameHoldingStill   the frame with the rifle in hand, not firing (the baseline)
//   BM_FrameAutomaticFire  the frame while fire is held: 10 shots a second, each with a
//                          tracer, an ejected shell and an impact effect and mark on the
//                          wall ahead, from the scene's object pool
//   BM_ShotgunIntoCrowd    one shot of 8 pellets into a crowd of 20 NPC-sized colliders
//                          (the rays, damage by layer, flesh effects); the frames between
//                          shots are not timed
// Each reports the heap allocations it made per iteration ("allocs"): a steady frame of
// fire should make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/Game.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/player/CameraControl.h"
#include "game/weapons/WeaponBehavior.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions. Kept out of line, so the
// compiler pairs every inlined delete with this new and not with the library's.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Pool entries, in this order.
enum Entry { kDust, kSparks, kBlood, kSplash, kMark, kTracer, kShell };

struct Scene {
    WeaponBehavior* weapon = nullptr;
    std::unique_ptr<AudioClip> fire;
};

Scene Load(bool withWall) {
    Log::SetEcho(false);
    Runtime::Reset();
    Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
    RegisterGame(GameHost::None);
    Instantiate(Resources::Load("World/CityBlock"));
    Instantiate(Resources::Load("Player/PlayerRig"));
    InstantiateJson(Json::parse(R"({
        "name": "Effects", "components": [
          { "type": "ObjectPool", "objRegistry": [
              { "prefab": "Effects/Dust", "poolSize": 8 },
              { "prefab": "Effects/Sparks", "poolSize": 8 },
              { "prefab": "Effects/BloodPuff", "poolSize": 8 },
              { "prefab": "Effects/WaterSplash", "poolSize": 2 },
              { "prefab": "Effects/BulletMark", "poolSize": 24 },
              { "prefab": "Effects/Tracer", "poolSize": 8 },
              { "prefab": "Props/ShellCasing", "poolSize": 20, "ignorePlayerCollision": true } ] },
          { "type": "WeaponEffects", "dustPoolIndex": 0, "sparksPoolIndex": 1, "fleshPoolIndex": 2,
            "waterPoolIndex": 3, "bulletMarkPoolIndex": 4, "tracerPoolIndex": 5 } ] })"),
                    "bench_weapons");
    Scene s;
    s.fire = std::make_unique<AudioClip>("Bench/Fire", std::vector<float>(4800, 0.2f), 1, 48000);
    CameraControl* cam = CameraControl::Main();
    GameObject* gun = GameObject::Create("Rifle");
    gun->transform()->SetParent(cam->weaponObj->transform(), false);
    auto* eject = GameObject::Create("ShellEject");
    eject->transform()->SetParent(gun->transform(), false);
    eject->transform()->SetLocalPosition({0.1f, -0.1f, 0.3f});
    for (int i = 0; i < 3; ++i) gun->AddComponent<AudioSource>()->playOnAwake = false;
    s.weapon = gun->AddComponent<WeaponBehavior>();
    s.weapon->fireSnd = s.fire.get();
    s.weapon->fireRate = 0.1f;
    s.weapon->bulletsLeft = 30;
    s.weapon->readyTime = 0.0f;
    s.weapon->spawnShell = true;
    s.weapon->shellRBPoolIndex = kShell;
    s.weapon->shellEjectPosition = eject;
    s.weapon->shotSpread = 0.02f;
    if (withWall) {
        // A wall across the street ahead of the player's view.
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(cam->transform()->position() + cam->transform()->forward() * 12.0f);
        wall->transform()->SetRotation(cam->transform()->rotation());
        wall->AddComponent<BoxCollider>()->SetSize({20, 10, 0.5f});
    }
    for (int i = 0; i < 150; ++i) Runtime::Get().Step(kFrame);  // starts, the first fade, 2 s of level time
    s.weapon->InitializeWeapon();
    return s;
}

void Frames(benchmark::State& state, bool firing) {
    Scene s = Load(true);
    if (firing) VirtualInput::SetButtonDown("Fire");
    for (int i = 0; i < 120; ++i) {  // every pooled effect in use once
        s.weapon->bulletsLeft = 30;
        Runtime::Get().Step(kFrame);
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        s.weapon->bulletsLeft = 30;  // never reload: the dialogue would stop the game
        Runtime::Get().Step(kFrame);
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    VirtualInput::ReleaseAll();
    Runtime::Reset();
}

void BM_FrameHoldingStill(benchmark::State& state) { Frames(state, false); }
void BM_FrameAutomaticFire(benchmark::State& state) { Frames(state, true); }

void BM_ShotgunIntoCrowd(benchmark::State& state) {
    Scene s = Load(false);
    WeaponBehavior& w = *s.weapon;
    w.projectileCount = 8;
    w.shotSpread = 0.08f;
    w.fireRate = 0.0f;  // every call may fire
    w.spawnShell = false;
    w.useTracers = false;
    w.useWeaponKick = false;
    Transform* cam = CameraControl::Main()->transform();
    // Four rows of five, 6 m to 12 m ahead.
    for (int i = 0; i < 20; ++i) {
        GameObject* npc = GameObject::Create("Npc");
        npc->layer = 13;
        npc->tag = "Flesh";
        npc->transform()->SetPosition(cam->position() + cam->forward() * (6.0f + 1.5f * float(i / 5)) +
                                      cam->right() * (float(i % 5) - 2.0f) * 0.9f + Vector3{0, -0.9f, 0});
        auto* capsule = npc->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(1.8f);
        npc->AddComponent<CharacterDamage>()->hitPoints = 1e9f;
        npc->AddComponent<AI>();
    }
    for (int i = 0; i < 2; ++i) Runtime::Get().Step(kFrame);
    for (int i = 0; i < 8; ++i) {  // every flesh effect in use once
        w.bulletsLeft = 30;
        w.Fire();
        Runtime::Get().Step(kFrame);
    }
    long allocations = 0;
    for (auto _ : state) {
        w.bulletsLeft = 30;
        const long before = g_allocations.load();
        w.Fire();
        allocations += g_allocations.load() - before;
        // A frame between shots, as in play (ended routines are put away then); not timed.
        state.PauseTiming();
        Runtime::Get().Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Runtime::Reset();
}

}  // namespace

BENCHMARK(BM_FrameHoldingStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAutomaticFire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotgunIntoCrowd)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
