#pragma once
// AnimationState: one clip's playback inside an Animation component, reached with
// animation["Fire"]. Its fields can be changed at any time; the change shows from the
// next animation step.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"

namespace eng {

class AnimationState {
public:
    // Playback rate; negative plays backwards. A state that starts playing backwards with
    // time 0 starts from the clip's end, so a clip can be played in reverse to undo it.
    float speed = 1;
    float time = 0;        // seconds; runs on past the length in looping modes
    float weight = 0;      // share in the blend (Play sets 1, CrossFade fades it)
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;  // Default uses the clip's own

    const std::string& name() const { return name_; }
    const AnimationClip* clip() const { return clip_.get(); }
    float length() const { return clip_ ? clip_->length : 0.0f; }
    // time / length: 1 at the end of the first pass, 2.5 halfway through the third loop.
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    WrapMode effectiveWrapMode() const {
        if (wrapMode != WrapMode::Default) return wrapMode;
        return clip_ ? clip_->wrapMode : WrapMode::Once;
    }

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    PoseMixer::Binding binding_;
    float fadeTarget_ = 1;
    float fadeRate_ = 0;    // weight per second while fading
    bool fading_ = false;
    bool wasEnabled_ = false;  // enabled at the last step: a state turning on is "starting"
};

}  // namespace eng
