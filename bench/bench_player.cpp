// The player's cost per frame on the first city block: the block alone, then the block
// with the player rig (input bridge, camera look, vitals, walker, footsteps, camera
// place) walking and turning, at 60 frames per second with the physics at 50 steps
// per second. The difference between the two is the player's share of a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Camera.h"
#include "game/Game.h"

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

}  // namespace

BENCHMARK(BM_CityBlockFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CityBlockFrameWithPlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
