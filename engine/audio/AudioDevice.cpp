#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace eng {

struct AudioDevice::Impl {
    Mixer mixer;
    SDL_AudioDeviceID device = 0;
    std::string backend = "null";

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

    bool OpenSdl() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Line(std::string("Audio: no audio device (") + SDL_GetError() + "), using the null backend");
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
            Log::Line(std::string("Audio: no audio device (") + SDL_GetError() + "), using the null backend");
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

Mixer& AudioDevice::mixer() { return impl_->mixer; }
bool AudioDevice::isNull() const { return impl_->device == 0; }
const std::string& AudioDevice::backendName() const { return impl_->backend; }

void AudioDevice::SetPaused(bool paused) {
    if (impl_->device) SDL_PauseAudioDevice(impl_->device, paused ? 1 : 0);
}

}  // namespace eng
