/*
 * Holds the single audio system and drives its device and mixer from the runtime's frame.
 * BeginFrame opens a deferred device and notes when the DSP clock last moved, which clockRunning
 * later compares with real time; LateUpdate hands the listener and the enabled sources to the
 * mixer. The static calls go through Get, so even asking for the time can install a headless
 * system.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {
namespace {
// Kept until Shutdown; left alone at exit so SDL's audio thread never sees it go.
AudioSystem* g_system = nullptr;
bool g_headless = true;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Install(bool headless) {
    if (g_system && g_headless == headless) return *g_system;
    Shutdown();
    g_system = new AudioSystem(headless ? AudioDevice::Open(true) : AudioDevice::OpenDeferred());
    g_headless = headless;
    Runtime::Get().Install(SystemSlot::Audio, g_system);
    return *g_system;
}

AudioSystem& AudioSystem::Get() { return g_system ? *g_system : Install(true); }

bool AudioSystem::installed() { return g_system != nullptr; }

void AudioSystem::Shutdown() {
    if (!g_system) return;
    // The runtime must let go of the system before the delete, or it would be left holding a
    // dangling pointer.
    Runtime::Get().RemoveSystem(g_system);
    delete g_system;
    g_system = nullptr;
}

double AudioSystem::dspTime() { return Get().mixer().dspTime(); }

bool AudioSystem::clockRunning() {
    const AudioSystem& s = Get();
    // With the clock last seen moving at 10.0 s, this is true at 10.2 and false at 10.3; the -1
    // start value means no movement has been seen yet.
    return s.dspMovedAt_ >= 0.0 && Time::realtimeSinceStartup() - s.dspMovedAt_ <= kClockStallSeconds;
}

Mixer& AudioSystem::mixer() { return device_->mixer(); }
AudioDevice& AudioSystem::device() { return *device_; }

void AudioSystem::BeginFrame() {
    // The first frame has been drawn and shown by the time the second one begins.
    if (device_->connectPending() && ++framesBegun_ >= 2) device_->Connect();
    const double dsp = mixer().dspTime();
    if (dsp != seenDspTime_) {
        seenDspTime_ = dsp;
        dspMovedAt_ = Time::realtimeSinceStartup();
    }
}

void AudioSystem::LateUpdate() {
    Mixer& m = mixer();
    if (AudioListener* l = AudioListener::current(); l && l->transform())
        m.SetListener(l->transform()->position(), l->transform()->right());
    else
        m.SetListener(Vector3::zero(), Vector3::right());
    m.SetListenerVolume(AudioListener::volume);
    for (AudioSource* s : AudioSource::enabledSources()) s->PushToMixer(m);
}

void AudioSystem::OnReset() {
    mixer().StopAll();
    // Taking the present clock value as already seen keeps the next BeginFrame from counting audio
    // mixed before the reset as new movement.
    seenDspTime_ = mixer().dspTime();
    dspMovedAt_ = -1.0;
    AudioListener::volume = 1.0f;
}

}  // namespace eng
