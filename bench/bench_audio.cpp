// Mixer cost per device callback. One 512-frame callback is 10.7 ms of audio; the mixer
// should take a small fraction of that on one core.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Mixer.h"

namespace {

// Sizes both the Mix call and the frames/s counter, which must agree; the output buffers hold two
// floats per frame, 1024 in all.
constexpr int kFrames = 512;

// Fills the clip with a repeatable scatter of values rather than a real tone, from -0.5 up to just
// under 0.5: sample 0 is -0.5 and sample 1 is 1919 / 2000 - 0.5 = 0.4595. Runs therefore mix
// identical data.
std::unique_ptr<eng::AudioClip> Tone(int frames, int channels, int rate) {
    std::vector<float> data(static_cast<size_t>(frames) * channels);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>((i * 7919) % 2000) / 2000.0f - 0.5f;
    return std::make_unique<eng::AudioClip>("Bench/Tone", std::move(data), channels, rate);
}

// `voices` looping voices: pitches from 0.5 to 2, every other one placed in 3D, every
// fourth one a stereo clip, one clip at 44.1 kHz so resampling is never a plain copy.
void StartVoices(eng::Mixer& m, int voices, const std::vector<std::unique_ptr<eng::AudioClip>>& clips) {
    for (int i = 0; i < voices; ++i) {
        eng::VoiceParams p;
        // The voice gets a bare pointer, so callers declare the clips before the mixer and they
        // are destroyed after it.
        p.clip = clips[i % clips.size()].get();
        p.loop = true;
        p.volume = 0.2f;
        // Owners run from 1 to 32, the same range the moving-sources benchmark updates; with 64
        // voices each owner has two.
        p.owner = static_cast<uint32_t>(i % 32 + 1);
        // With 16 voices, voice 0 plays at 0.5 and voice 8 at 1.25; the last stays just under 2.
        // Zero voices never reach this division.
        p.pitch = 0.5f + 1.5f * static_cast<float>(i) / static_cast<float>(voices);
        // With the four clips from Clips, the odd voices placed here are the ones playing the 44.1
        // kHz and stereo clips. Voice 3 sits at x = -1, z = 4.
        if (i % 2) p.spatial = {{static_cast<float>(i % 9) - 4.0f, 0, static_cast<float>(i % 5) + 1}, 1.0f, 1.0f, 40.0f};
        m.Play(p);
    }
}

// The order matters to StartVoices, which picks by index modulo 4. Lengths differ, from 0.25 to 1
// second, so the loops do not all wrap together.
std::vector<std::unique_ptr<eng::AudioClip>> Clips() {
    std::vector<std::unique_ptr<eng::AudioClip>> clips;
    clips.push_back(Tone(48000, 1, 48000));
    clips.push_back(Tone(30000, 1, 44100));
    clips.push_back(Tone(12000, 1, 48000));
    clips.push_back(Tone(24000, 2, 48000));
    return clips;
}

void BM_MixCallback(benchmark::State& state) {
    auto clips = Clips();
    eng::Mixer m;
    m.SetListener({0, 0, 0}, {1, 0, 0});
    // Voices start once, outside the timed loop, and loop so that they do not run out during a
    // long measurement.
    StartVoices(m, static_cast<int>(state.range(0)), clips);
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        m.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Read from the mixer after the run, so it shows the voices really active rather than the
    // number asked for.
    state.counters["voices"] = static_cast<double>(m.activeVoiceCount());
    // At 48 kHz, 48,000 frames/s is real time, so a figure of 4.8 million means mixing 100 times
    // faster than playback.
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                    benchmark::Counter::kIsRate);
}
// The run with no voices gives the fixed cost of a callback, to subtract from the others.
BENCHMARK(BM_MixCallback)->Arg(0)->Arg(16)->Arg(64)->Arg(128);

// A game frame's worth of pose updates between callbacks, as the audio system sends them.
void BM_MixCallbackWithMovingSources(benchmark::State& state) {
    auto clips = Clips();
    eng::Mixer m;
    StartVoices(m, 64, clips);
    std::vector<eng::VoiceId> ids;
    std::vector<float> out(2 * kFrames);
    float t = 0;
    for (auto _ : state) {
        // Listener and sources share the same x, so every pose changes each iteration while the
        // distances stay at 1 to 32, and the load stays even.
        t += 0.01f;
        m.SetListener({t, 0, 0}, {1, 0, 0});
        for (uint32_t owner = 1; owner <= 32; ++owner)
            m.SetOwnerSpatial(owner, {{t, 0, static_cast<float>(owner)}, 1.0f, 1.0f, 40.0f});
        m.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixCallbackWithMovingSources);

void BM_BuildMusicRecipe(benchmark::State& state) {
    // The recipe is passed as text on every iteration, so reading it counts along with the
    // synthesis. Its 8 notes of 0.5 and 16 of 0.25 both add up to the length of 4.0.
    const std::string recipe = R"({"length": 4.0, "segments": [
      {"wave": "square", "notes": ["A2", "A2", "C3", "A2", "F2", "F2", "G2", "E2"], "duration": 0.5, "volume": 0.35},
      {"wave": "noise", "freq": 9000, "duration": 0.04, "volume": 0.15, "repeat": 8, "gap": 0.46, "at": 0.25},
      {"wave": "sine", "freq": [120, 50], "duration": 0.12, "volume": 0.5, "repeat": 8, "gap": 0.38, "at": 0},
      {"wave": "triangle", "notes": ["A4", "C5", "E5", "C5", "A4", "-", "G4", "A4", "F4", "A4", "C5", "A4", "G4", "-", "E4", "-"],
       "duration": 0.25, "volume": 0.3, "at": 0}]})";
    std::string error;
    for (auto _ : state) {
        auto clip = eng::ClipSynth::Build("Sounds/Music", recipe, "bench", &error);
        benchmark::DoNotOptimize(clip.get());
    }
}
BENCHMARK(BM_BuildMusicRecipe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
