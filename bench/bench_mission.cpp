// The frame of a mission with the bot playing it, headless, as `precinct --headless
// --autoplay --level N` runs it: the mission scene with every engine system, the bot
// deciding, the player, the mission's enemies, the HUD and the null renderer's listing.
// Each iteration is one frame of 1/60 s; the counters give the median and the 99th
// percentile of the frames measured while the bot plays (frames after the mission
// ended are stepped but left out).
//
//   build/release/bench/bench_mission [--level=10] [--seed=1] [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchSizes.h"
#include "engine/anim/AnimSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/bot/AutoPlayer.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettle = 180;  // frames after entering a mission that the figures leave out
int gLevel = 10;
int gSeed = 1;

double Percentile(std::vector<double>& v, double p) {
    size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

void BM_MissionFrame(benchmark::State& state) {
    Log::SetEcho(false);
    ResetGame(static_cast<uint64_t>(gSeed));
    RegisterGame(GameHost::Desktop);
    if (!InstallSceneContent()) {
        state.SkipWithError("no scene content");
        return;
    }
    InputSystem::Get();
    UISystem::Get();
    Physics::Install();
    TweenSystem::Get();
    NavSystem::Get();
    AnimSystem::Get();
    AudioSystem::Install(true);
    Renderer::Get();
    StartMission(gLevel);
    StartAutoplay(gLevel);
    for (int i = 0; i < kSettle; ++i) Runtime::Get().Step(kFrame);  // the scene loads, the objective is tapped away

    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Runtime::Get().Step(kFrame);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(s);
        if (!AutoPlayer::Get().finished()) frames.push_back(s);  // only while the bot plays
    }
    if (!frames.empty()) {
        state.counters["median_ms"] = Percentile(frames, 0.5) * 1e3;
        state.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    }
    state.counters["frames_played"] = static_cast<double>(frames.size());
    ResetGame();
}

}  // namespace

// 1,500 frames: 25 s of play, about the time a mission takes the bot.
BENCHMARK(BM_MissionFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1500);

int main(int argc, char** argv) {
    gLevel = TakeSizes(argc, argv, "level", {10}).front();
    gSeed = TakeSizes(argc, argv, "seed", {1}).front();
    if (gLevel > 10) {
        std::fprintf(stderr, "%s: --level takes a mission from 1 to 10\n", argv[0]);
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
