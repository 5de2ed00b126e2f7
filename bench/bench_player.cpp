// The player's cost per frame on the first city block: the block alone, then the block
// with the player rig (input bridge, camera look, vitals, walker, footsteps, camera
// place) walking and turning, at 60 frames per second with the physics at 50 steps
// per second. The difference between the two is the player's share of a frame.
//
// Then one physics step each (a frame of exactly one fixed step) on a flat square: the
// square alone, the player rig walking in circles, and the same rig on the police motorbike
// riding circles (two suspension rays, tyre forces, balance, gears; the rider's body rides
// along kinematic). The walker's and the motorbike's rows differ by what each rig runs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/Time.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/Game.h"
#include "game/vehicles/Motorbike.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void Load(bool withPlayer) {
    Log::SetEcho(false);
    Runtime::Reset();
    Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
    RegisterGame(GameHost::None);
    Instantiate(Resources::Load("World/CityBlock"));
    if (withPlayer) {
        Instantiate(Resources::Load("Player/PlayerRig"));
    } else {
        // The same view of the street, from a camera standing where the player would.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 1.89f, -6});
        cam->AddComponent<Camera>();
    }
    for (int i = 0; i < 120; ++i) Runtime::Get().Step(kFrame);  // settle: starts, the first fade
}

void Run(benchmark::State& state, bool withPlayer) {
    Load(withPlayer);
    VirtualInput::SetButtonDown("Forward");
    int frame = 0;
    for (auto _ : state) {
        // Walk forward and sweep the view left and right, turning back before the street ends.
        VirtualInput::SetAxis("Mouse X", (frame / 120) % 2 ? 0.5f : -0.5f);
        if (frame % 600 == 300) VirtualInput::SetButtonUp("Forward");
        if (frame % 600 == 0) VirtualInput::SetButtonDown("Forward");
        Runtime::Get().Step(kFrame);
        ++frame;
    }
    VirtualInput::ReleaseAll();
    Runtime::Reset();
}

void BM_CityBlockFrame(benchmark::State& state) { Run(state, false); }
void BM_CityBlockFrameWithPlayer(benchmark::State& state) { Run(state, true); }

// ---- one physics step: the bare square, the walker, the motorbike --------------------------

enum class Rider { None, Walker, Motorbike };

void StepRun(benchmark::State& state, Rider rider) {
    Log::SetEcho(false);
    Runtime::Reset();
    Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
    RegisterGame(GameHost::None);
    // A square of 50 m slabs, as streets are built.
    for (int x = -2; x <= 2; ++x)
        for (int z = -2; z <= 2; ++z) {
            GameObject* slab = GameObject::Create("Slab");
            slab->transform()->SetPosition({x * 50.0f, -0.5f, z * 50.0f});
            slab->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        }
    Motorbike* bike = nullptr;
    GameObject* rig = nullptr;
    if (rider != Rider::None) {
        rig = Instantiate(Resources::Load("Player/PlayerRig"));
    } else {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 1.89f, -6});
        cam->AddComponent<Camera>();
    }
    if (rider == Rider::Motorbike) {
        GameObject* bikes = Instantiate(Resources::Load("Vehicles/PoliceBikes"));
        GameObject* go = bikes->transform()->Find("PoliceBike1")->gameObject();
        go->SetActive(true);
        bike = go->GetComponent<Motorbike>();
        bike->Mount(rig->transform()->Find("Player")->gameObject());  // the rig rides along
        bike->readRiderInput = false;
        bike->throttle = 0.5f;
        bike->steer = 0.35f;
    }
    const float step = Time::fixedDeltaTime();
    for (int i = 0; i < 150; ++i) Runtime::Get().Step(step);  // settle, and get going
    if (rider == Rider::Walker) VirtualInput::SetButtonDown("Forward");
    int frame = 0;
    for (auto _ : state) {
        if (rider == Rider::Walker) VirtualInput::SetAxis("Mouse X", 0.3f);  // walks a circle
        if (bike) bike->throttle = (frame / 250) % 2 ? 0.3f : 0.6f;  // speeds up and slows down
        Runtime::Get().Step(step);
        ++frame;
    }
    VirtualInput::ReleaseAll();
    Runtime::Reset();
}

void BM_PhysicsStepSquare(benchmark::State& state) { StepRun(state, Rider::None); }
void BM_PhysicsStepWalker(benchmark::State& state) { StepRun(state, Rider::Walker); }
void BM_PhysicsStepMotorbike(benchmark::State& state) { StepRun(state, Rider::Motorbike); }

}  // namespace

BENCHMARK(BM_CityBlockFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityBlockFrameWithPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepSquare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepWalker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepMotorbike)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
