#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <cstdio>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/platform/StderrCapture.h"

namespace eng {

struct AudioDevice::Impl {
    Mixer mixer;
    SDL_AudioDeviceID device = 0;
    std::string backend = "null";
    bool pending = false;

    ~Impl() {
        if (device) {
            // Closing waits for a running callback, so the mixer outlives every Mix call.
            SDL_CloseAudioDevice(device);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        self->mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
    }

    // The sound library prints its own complaints about a missing card straight to stderr
    // while the device is probed. They are held back: with a device they are passed on, and
    // when the null backend takes over they go to the log file only, after the one line
    // that says so.
    bool OpenSdl() {
        StderrCapture probe;
        bool opened = TryOpenSdl();
        std::string complaints = probe.Release();
        if (opened) {
            if (!complaints.empty()) std::fputs(complaints.c_str(), stderr);
            return true;
        }
        Log::Error("Audio: no sound device (" + failure + "); playing silently with the null backend");
        for (size_t start = 0; start < complaints.size();) {
            size_t end = complaints.find('\n', start);
            if (end == std::string::npos) end = complaints.size();
            if (end > start) Log::Line("Audio: " + complaints.substr(start, end - start));
            start = end + 1;
        }
        return false;
    }

    std::string failure;

    bool TryOpenSdl() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        SDL_AudioSpec want{};
        want.freq = Mixer::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = Mixer::kChannels;
        want.samples = kCallbackFrames;
        want.callback = &Impl::Callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts if the hardware wants another format, so the
        // mixer always renders 48 kHz stereo floats and the DSP clock stays in its units.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!device) {
            failure = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        backend = std::string("sdl/") + (driver ? driver : "unknown");
        SDL_PauseAudioDevice(device, 0);
        return true;
    }
};

AudioDevice::AudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::Open(bool headless) {
    auto impl = std::make_unique<Impl>();
    if (!headless) impl->OpenSdl();
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

std::unique_ptr<AudioDevice> AudioDevice::OpenDeferred() {
    auto impl = std::make_unique<Impl>();
    impl->pending = true;
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(impl)));
}

void AudioDevice::Connect() {
    if (!impl_->pending) return;
    impl_->pending = false;
    impl_->OpenSdl();
}

bool AudioDevice::connectPending() const { return impl_->pending; }

Mixer& AudioDevice::mixer() { return impl_->mixer; }
bool AudioDevice::isNull() const { return impl_->device == 0; }
const std::string& AudioDevice::backendName() const { return impl_->backend; }

void AudioDevice::SetPaused(bool paused) {
    if (impl_->device) SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

}  // namespace eng
