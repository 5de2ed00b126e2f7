#pragma once
// AudioClip: a block of PCM samples the mixer plays.
//
// Samples are 32-bit floats, interleaved when stereo, at the clip's own sample rate;
// the mixer resamples to its output rate. A clip's samples never change after it is
// made, so the audio thread reads them without a lock. Deleting a clip stops every
// voice that plays it (see Mixer::ForgetClip) before the memory goes.
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    // `data` holds frames * channels samples, interleaved; channels is 1 or 2 (anything
    // else is taken as mono). A frequency of 0 or less is taken as 48000.
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int samples() const { return samples_; }  // frames: one per channel group
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    const float* data() const { return data_.data(); }

    // Largest absolute sample; the recipe tests and tools read it.
    float Peak() const;

private:
    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 48000;
    int samples_ = 0;
};

}  // namespace eng
