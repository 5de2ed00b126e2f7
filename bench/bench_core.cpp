// Frame loop and routine costs of the core object model.
#include <benchmark/benchmark.h>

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
}  // namespace

BENCHMARK_MAIN();
