#pragma once
// PoseMixer: blends the samples of several clips into the transforms they animate.
//
// Each (transform, property) a clip touches becomes a channel. A frame adds weighted
// samples, then Apply writes each touched channel: the weighted mean when the weights
// reach 1 or more, and the rest of the weight filled from the value the transform had
// when the channel was first bound (its rest pose) when they do not. Channels no sample
// touched this frame are left alone, so a finished clip leaves its last pose in place.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"

namespace eng {

class Transform;

class PoseMixer {
public:
    // One channel index per curve of the clip (-1 where the path names no descendant).
    using Binding = std::vector<int>;

    // Resolves the clip's curve paths under root. Missing paths are logged once per
    // mixer with `owner` (the animated object's name) and tried again on the next Bind.
    void Bind(const AnimationClip& clip, Transform* root, Binding& out, std::string_view owner);

    void Begin();
    void Add(const AnimationClip& clip, const Binding& binding, float clipTime, float weight);
    void Apply();

    // Forgets every channel (bindings made before are void).
    void Clear();
    size_t channelCount() const { return channels_.size(); }

private:
    struct Channel {
        Handle<Transform> target;
        AnimProperty property = AnimProperty::Position;
        Vector4 rest{};
        Vector4 sum{};
        float weight = 0;
    };
    int ChannelFor(Transform* target, AnimProperty property);

    std::vector<Channel> channels_;
    std::vector<std::string> reported_;  // "clip:path" already logged as missing
};

}  // namespace eng
