#pragma once
// AudioSystem: the audio device in the runtime's frame. After every LateUpdate it sends
// the listener's pose and volume and each enabled source's pose and changed fields to
// the mixer. There is one, made by Install (the app does it at start) or on first use.
#include <memory>

#include "engine/core/Runtime.h"

namespace eng {

class AudioDevice;
class Mixer;

class AudioSystem : public System {
public:
    // Joins the frame with the null backend when headless, else with the sound device.
    // The sound device opens at the start of the second frame, so opening it (tens of
    // milliseconds, more when the system has to try several drivers) never holds up the
    // first picture; sounds started before then are kept and play from there. A second
    // call with the other mode reopens the device; playing voices are dropped.
    static AudioSystem& Install(bool headless);
    // The installed system; installs a headless one when none is, so tests and tools
    // need no setup.
    static AudioSystem& Get();
    static bool installed();
    // Closes the device and leaves the frame (the app calls it before exit).
    static void Shutdown();

    // Seconds of audio mixed so far (stands still on the null backend).
    static double dspTime();
    // The DSP clock moved within the last kClockStallSeconds of real time, as seen at the
    // start of each frame. False on the null backend and when a device has stopped
    // pulling audio, so code timed on the clock can fall back to game time.
    static bool clockRunning();
    static constexpr double kClockStallSeconds = 0.25;

    Mixer& mixer();
    AudioDevice& device();

    void BeginFrame() override;
    // Its slot follows the other systems' LateUpdate, so the poses sent are the frame's final ones.
    void LateUpdate() override;
    void OnReset() override;

    ~AudioSystem() override;

private:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    std::unique_ptr<AudioDevice> device_;
    int framesBegun_ = 0;
    double seenDspTime_ = 0.0;
    double dspMovedAt_ = -1.0;  // real time the clock was last seen moving; < 0 never
};

// Registers AudioSource and AudioListener with the content loader.
void RegisterAudioTypes();

}  // namespace eng
