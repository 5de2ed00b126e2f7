#pragma once
// AudioSource: plays clips from an object's position.
//
// The source owns one main voice (Play, PlayScheduled) and any number of one-shots
// (PlayOneShot); Stop, Pause and UnPause act on all of them. Field changes reach the
// mixer once a frame, when the audio system pushes poses (after LateUpdate); Play and
// the other calls act at once.
#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Math.h"

namespace eng {

class AudioClip;
template <class C> class TypeBuilder;

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    float volume = 1.0f;        // 0..1
    float pitch = 1.0f;         // 0..16
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;    // plays `clip` whenever the source becomes enabled
    float spatialBlend = 0.0f;  // 0 = 2D, 1 = 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    void Play();
    // Starts the main clip when the DSP clock reaches `dspTime` (see Mixer: the clock
    // does not move without an audio device, so such a start never comes there).
    void PlayScheduled(double dspTime);
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // Plays `clip` once from `position` on a short-lived object of its own (fully
    // positional), which is destroyed when the clip has played. Returns that source, or
    // null without a clip.
    static AudioSource* PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume = 1.0f,
                                        float maxDistance = 500.0f);

    // The main clip is playing (scheduled counts, paused does not).
    bool isPlaying() const;
    // Seconds into the main clip; settable before or while it plays.
    float time() const;
    void SetTime(float seconds);

    static void Reflect(TypeBuilder<AudioSource>& t);

    // ---- for the audio system
    uint32_t owner() const { return owner_; }
    void PushToMixer(Mixer& mixer);  // pose and changed fields
    static const ComponentList<AudioSource>& enabledSources();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceSpatial Spatial() const;
    void StartMain(double dspTime);

    uint32_t owner_;
    VoiceId main_{};
    float pendingTime_ = 0.0f;  // a time set while nothing plays, used by the next Play
    bool paused_ = false;
    // What the mixer last heard, so an idle frame sends nothing.
    VoiceSpatial pushedSpatial_{};
    float pushedVolume_ = 1.0f, pushedPitch_ = 1.0f;
    bool pushedLoop_ = false, pushedMute_ = false;
};

}  // namespace eng
