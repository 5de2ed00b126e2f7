// Frame loop and routine costs of the core object model.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace eng;

namespace {
class Empty : public Component {
protected:
    void Update() override {}
};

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
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
