#pragma once
// AudioDevice: where the mixer's output goes.
//
// Two backends: the SDL audio device (float32 stereo 48 kHz; its callback calls
// Mixer::Mix on SDL's audio thread), and a null backend for headless runs and machines
// without a sound card. The null backend never mixes, so its DSP clock stands still.
#include <memory>
#include <string>

namespace eng {

class Mixer;

class AudioDevice {
public:
    // Headless runs get the null backend. Otherwise the SDL device; if it does not open
    // (no sound card, as under CI) one line is logged and the null backend is used.
    static std::unique_ptr<AudioDevice> Open(bool headless);
    // A null device now that Connect turns into the SDL one later, keeping its mixer.
    static std::unique_ptr<AudioDevice> OpenDeferred();
    // Opens the SDL device of a deferred one (once; later calls do nothing).
    void Connect();
    bool connectPending() const;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Mixer& mixer();
    bool isNull() const;
    const std::string& backendName() const;  // "null" or "sdl/<driver>"

    // Stops and restarts pulling audio (the app does this when it loses focus).
    void SetPaused(bool paused);

    static constexpr int kCallbackFrames = 512;  // about 10.7 ms per callback

private:
    struct Impl;
    explicit AudioDevice(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
