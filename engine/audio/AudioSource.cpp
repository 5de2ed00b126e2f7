/*
 * Turns a component's fields into mixer voices and keeps those voices in step with it. Play and
 * PlayScheduled meet in StartMain, which keeps the voice's id in main_; one-shots keep no id and
 * are reached through owner_, the tag both kinds carry. StartMain also records the values it sent
 * in the pushed fields, and PushToMixer compares against them to send only differences. Enabling a
 * source puts it in the shared list the audio system walks to call PushToMixer; disabling takes it
 * out and stops its voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {
uint32_t g_nextOwner = 1;

ComponentList<AudioSource>& Enabled() {
    // Never deleted: objects may be deleted after other statics at exit.
    static auto* list = new ComponentList<AudioSource>;
    return *list;
}

bool SameSpatial(const VoiceSpatial& a, const VoiceSpatial& b) {
    return a.position == b.position && a.spatialBlend == b.spatialBlend && a.minDistance == b.minDistance &&
           a.maxDistance == b.maxDistance;
}
}  // namespace

AudioSource::AudioSource() : owner_(g_nextOwner++) {
    if (g_nextOwner == 0) g_nextOwner = 1;  // 0 means "no owner" to the mixer
}

AudioSource::~AudioSource() {
    Enabled().Remove(this);
    // Without this check, Get() would install a headless system during teardown just to stop
    // voices that are already gone.
    if (AudioSystem::installed()) AudioSystem::Get().mixer().StopOwner(owner_);
}

const ComponentList<AudioSource>& AudioSource::enabledSources() { return Enabled(); }

void AudioSource::OnEnable() {
    Enabled().Add(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Enabled().Remove(this);
    Stop();
}

void AudioSource::OnDestroy() { Stop(); }

VoiceSpatial AudioSource::Spatial() const {
    VoiceSpatial s;
    // A flat sound does not care where it is; skipping the pose keeps 2D sources cheap.
    if (spatialBlend > 0.0f && transform()) s.position = transform()->position();
    s.spatialBlend = spatialBlend;
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    return s;
}

void AudioSource::StartMain(double dspTime) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Line("AudioSource on " + name() + ": cannot play while disabled or inactive");
        return;
    }
    Mixer& m = AudioSystem::Get().mixer();
    // Only the previous main voice is stopped, so running one-shots play on. The early returns
    // come first: Play without a clip leaves the current voice alone.
    m.Stop(main_);
    VoiceParams p;
    p.clip = clip;
    p.volume = volume;
    p.pitch = pitch;
    p.loop = loop;
    p.mute = mute;
    p.startDspTime = dspTime;
    p.clipTime = pendingTime_;
    p.spatial = Spatial();
    p.owner = owner_;
    main_ = m.Play(p);
    // A time set beforehand serves one start: after SetTime(2.5) with nothing playing, the next
    // Play begins 2.5 seconds in and the one after it at 0.
    pendingTime_ = 0.0f;
    paused_ = false;
    pushedSpatial_ = p.spatial;
    pushedVolume_ = volume;
    pushedPitch_ = pitch;
    pushedLoop_ = loop;
    pushedMute_ = mute;
}

void AudioSource::Play() { StartMain(-1.0); }

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume, float maxDistance) {
    if (!clip) return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->transform()->SetPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    // The clip is set only after AddComponent, so an OnEnable run in there finds none and
    // playOnAwake starts nothing; the one start is the Play below, once the fields it copies are
    // set.
    s->clip = clip;
    s->volume = volume;
    s->spatialBlend = 1.0f;
    s->maxDistance = maxDistance;
    s->Play();
    Destroy(go, clip->length());
    return s;
}

// Negative times are raised to 0 because the mixer reads a negative start as "from the next mixed
// sample", which is what Play passes.
void AudioSource::PlayScheduled(double dspTime) { StartMain(std::max(0.0, dspTime)); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::Line("AudioSource on " + name() + ": cannot play while disabled or inactive");
        return;
    }
    VoiceParams p;
    p.clip = oneShot;
    // Fixed when the shot starts: volume 0.5 with scale 1.5 gives 0.75, and 0.8 with scale 2 is
    // cut to 1.
    p.volume = Mathf::Clamp01(volume * volumeScale);
    p.pitch = pitch;
    p.mute = mute;
    p.spatial = Spatial();
    p.owner = owner_;
    AudioSystem::Get().mixer().Play(p);
}

void AudioSource::Stop() {
    main_ = {};
    paused_ = false;
    if (AudioSystem::installed()) AudioSystem::Get().mixer().StopOwner(owner_);
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioSystem::installed()) AudioSystem::Get().mixer().SetOwnerPaused(owner_, true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem::installed()) AudioSystem::Get().mixer().SetOwnerPaused(owner_, false);
}

bool AudioSource::isPlaying() const {
    if (!main_ || !AudioSystem::installed()) return false;
    const Mixer& m = AudioSystem::Get().mixer();
    return m.IsActive(main_) && !m.IsPaused(main_);
}

float AudioSource::time() const {
    if (main_ && AudioSystem::installed()) {
        const Mixer& m = AudioSystem::Get().mixer();
        if (m.IsActive(main_)) return static_cast<float>(m.GetTime(main_));
    }
    return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    seconds = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    if (main_ && AudioSystem::installed()) {
        Mixer& m = AudioSystem::Get().mixer();
        if (m.IsActive(main_)) {
            m.SetTime(main_, seconds);
            return;
        }
    }
    pendingTime_ = seconds;
}

void AudioSource::PushToMixer(Mixer& m) {
    VoiceSpatial s = Spatial();
    // Pose and mute are sent by owner, so running one-shots follow them too; volume, pitch and
    // loop below reach the main voice alone.
    if (!SameSpatial(s, pushedSpatial_)) {
        m.SetOwnerSpatial(owner_, s);
        pushedSpatial_ = s;
    }
    if (mute != pushedMute_) {
        m.SetOwnerMute(owner_, mute);
        pushedMute_ = mute;
    }
    // Changes skipped here are not lost, as StartMain sends and records the current values itself.
    if (!main_) return;
    if (volume != pushedVolume_) m.SetVolume(main_, volume);
    if (pitch != pushedPitch_) m.SetPitch(main_, pitch);
    if (loop != pushedLoop_) m.SetLoop(main_, loop);
    pushedVolume_ = volume;
    pushedPitch_ = pitch;
    pushedLoop_ = loop;
}

}  // namespace eng
