/*
 * Wraps a float buffer as a clip of whole frames, and has the mixers forget the clip before its
 * memory goes.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/audio/Mixer.h"

namespace eng {

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)), data_(std::move(data)), channels_(channels == 2 ? 2 : 1),
      frequency_(frequency > 0 ? frequency : 48000) {
    // Five floats taken as stereo give two frames, and the fifth is dropped.
    samples_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
    data_.resize(static_cast<size_t>(samples_) * channels_);  // drop a dangling half frame
}

AudioClip::~AudioClip() { Mixer::ForgetClipEverywhere(this); }

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : data_) peak = std::fmax(peak, std::fabs(s));
    return peak;
}

}  // namespace eng
