#pragma once
// Mixer: sums playing voices into 48 kHz stereo float output.
//
// The game thread starts and steers voices; the audio thread calls Mix. Both sides take
// one small mutex: a command holds it for a few stores, Mix for one buffer (well under
// a millisecond with 64 voices), so neither side waits long. Mix never allocates: the
// voices live in a fixed table of kMaxVoices.
//
// Space: a voice blends between plain stereo (spatialBlend 0) and a positioned sound
// (spatialBlend 1). A positioned sound is
//   - attenuated by distance with a logarithmic (1/d) rolloff from minDistance,
//     rescaled so it reaches silence exactly at maxDistance; beyond maxDistance it is
//     silent (no clamping to a floor, and no jump at the edge);
//   - panned with a constant-power law (left^2 + right^2 = 1) by the direction to the
//     source projected on the listener's right vector. A stereo clip is folded to mono
//     for the positioned part.
// Gains move linearly across one buffer when they change, so moving sources do not click.
//
// The DSP clock is the audio actually mixed: samples mixed / 48000. With no audio device
// nobody calls Mix, so the clock stands still and voices never end; game code that waits
// on the clock or on isPlaying must allow for that.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/core/Math.h"

namespace eng {

class AudioClip;

// A voice slot and the generation it had when the voice started: a voice that has ended
// (or was stolen) reads as gone instead of steering its slot's next voice.
struct VoiceId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no voice
    explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const VoiceId&) const = default;
};

struct VoiceSpatial {
    Vector3 position{};
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

struct VoiceParams {
    const AudioClip* clip = nullptr;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // playback rate, 0..16; 2 plays an octave up in half the time
    bool loop = false;
    bool mute = false;          // a muted voice keeps running silently
    double startDspTime = -1;   // < 0: from the next mixed sample; else at round(t * 48000)
    double clipTime = 0;        // seconds into the clip to start from
    VoiceSpatial spatial;
    uint32_t owner = 0;         // groups the voices of one source (0: none)
};

class Mixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kMaxVoices = 128;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // ---- game thread
    // Starts a voice. When every slot is busy the oldest one-shot (else the oldest voice)
    // is stopped to make room. A null id when the clip is missing or empty.
    VoiceId Play(const VoiceParams& params);
    void Stop(VoiceId id);
    void StopOwner(uint32_t owner);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);
    void SetOwnerPaused(uint32_t owner, bool paused);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetMute(VoiceId id, bool mute);
    void SetOwnerMute(uint32_t owner, bool mute);
    void SetSpatial(VoiceId id, const VoiceSpatial& spatial);
    void SetOwnerSpatial(uint32_t owner, const VoiceSpatial& spatial);
    void SetTime(VoiceId id, double seconds);

    bool IsActive(VoiceId id) const;   // started or scheduled, possibly paused, not ended
    bool IsPaused(VoiceId id) const;
    bool IsStarted(VoiceId id) const;  // its scheduled start has been mixed
    double GetTime(VoiceId id) const;  // seconds into the clip; 0 when gone
    int activeVoiceCount() const;

    // The listener's pose (position and right vector) and its overall volume.
    void SetListener(Vector3 position, Vector3 right);
    void SetListenerVolume(float volume);
    float listenerVolume() const;

    // Seconds of audio mixed so far; safe from any thread.
    double dspTime() const { return static_cast<double>(mixedSamples()) / kSampleRate; }
    int64_t mixedSamples() const { return mixed_.load(std::memory_order_acquire); }

    // ---- audio thread
    // Writes `frames` interleaved stereo frames (2 * frames floats) to `out`.
    void Mix(float* out, int frames);

    // ---- clip lifetime
    // Stops every voice of `clip`; AudioClip's destructor calls it on every mixer.
    void ForgetClip(const AudioClip* clip);
    static void ForgetClipEverywhere(const AudioClip* clip);

private:
    struct Voice;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Release(Voice& v);
    void TargetGains(const Voice& v, float g[4]) const;
    void Render(Voice& v, float* out, int begin, int frames);

    mutable std::mutex mutex_;
    Voice* voices_;  // kMaxVoices, allocated once
    int active_ = 0;
    uint64_t serial_ = 0;
    bool stealLogged_ = false;
    Vector3 listenerPosition_{};
    Vector3 listenerRight_{1, 0, 0};
    float listenerVolume_ = 1.0f;
    std::atomic<int64_t> mixed_{0};
};

}  // namespace eng
