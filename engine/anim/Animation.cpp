/*
 * Plays clips by keeping one state per loaded clip and blending the enabled ones into a pose.
 * Play, CrossFade and Stop change the states; the blending itself happens in Advance or Sample,
 * which open the mixer with Begin, add the enabled states and write the result with Apply.
 * Playback calls that take a name run EnsureStates first, so clips newly named in the public lists
 * are loaded by then. states_ and sources_ run in parallel, so a push to one needs a push to the
 * other.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <any>

#include "engine/anim/AnimSystem.h"
#include "engine/anim/AnimationClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace eng {

// ---- clips and states ---------------------------------------------------------------------

void Animation::EnsureStates() const {
    // The lists are plain fields: compare with what was loaded last, so code and content
    // can change them at any time and only new names are loaded.
    const size_t wanted = clips.size() + (clip.empty() ? 0 : 1);
    // The size test comes first because std::equal reads as many entries from listed_ as clips
    // holds. With clips {A, B} and clip C, listed_ is {A, B, C}: this line compares A and B, the
    // next one C.
    bool same = listed_.size() == wanted && std::equal(clips.begin(), clips.end(), listed_.begin());
    if (same && !clip.empty()) same = listed_.back() == clip;
    if (same) return;
    listed_ = clips;
    if (!clip.empty()) listed_.push_back(clip);
    for (const std::string& name : listed_) {
        // A name that already finds a state is skipped, so a default clip that is also in clips
        // gets one state. States are not removed when their name leaves the lists.
        if (name.empty() || Find(name)) continue;
        auto loaded = AnimationClips::Load(name);  // logs a missing or broken clip once
        if (!loaded) continue;
        auto s = std::make_unique<AnimationState>();
        s->name_ = loaded->name.empty() ? name : loaded->name;
        s->clip_ = std::move(loaded);
        states_.push_back(std::move(s));
        sources_.push_back(name);
    }
}

AnimationState* Animation::Find(std::string_view name) const {
    // Short names win over content names: the second loop runs only when no state's own name
    // matches. Among equal names the earliest state is found.
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    for (size_t i = 0; i < states_.size(); ++i)
        if (sources_[i] == name) return states_[i].get();
    return nullptr;
}

void Animation::ReportOnce(const std::string& message) {
    // The whole message is the key, so calling Play every frame with the same bad name logs one
    // line per component.
    if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
    reported_.push_back(message);
    Log::Line(message);
}

AnimationState* Animation::FindOrReport(std::string_view name) {
    EnsureStates();
    AnimationState* s = Find(name);
    if (!s) ReportOnce("Animation on '" + (gameObject() ? gameObject()->name : std::string()) + "': no clip '" +
                       std::string(name) + "'");
    return s;
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> animationClip, std::string name) {
    if (!animationClip) return;
    if (name.empty()) name = animationClip->name;
    // Listed clips are loaded first, so a code clip of the same name replaces the clip in that
    // state instead of ending up beside it.
    EnsureStates();
    if (AnimationState* existing = Find(name)) {
        existing->clip_ = std::move(animationClip);
        // The binding belongs to the old clip's curves. Emptied, it differs in size from the new
        // clip's curve list, which makes Advance and Sample bind again.
        existing->binding_.clear();
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(name);
    s->clip_ = std::move(animationClip);
    states_.push_back(std::move(s));
    // The empty entry keeps sources_ as long as states_, since Find uses one index for both.
    sources_.emplace_back();
}

int Animation::GetClipCount() const {
    EnsureStates();
    return static_cast<int>(states_.size());
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = FindOrReport(name)) return *s;
    // Reset on each miss, so values written after an earlier failed lookup do not linger. It is
    // not in states_, so changing it plays nothing.
    detached_ = AnimationState{};
    return detached_;
}

AnimationState* Animation::GetState(std::string_view name) {
    EnsureStates();
    return Find(name);
}

// ---- playback ---------------------------------------------------------------------------

void Animation::Begin(AnimationState& s) {
    // Time is left alone, so a time set on a stopped state is where playback starts.
    s.enabled = true;
    s.fading_ = false;
    if (s.clip_) mixer_.Bind(*s.clip_, transform(), s.binding_, gameObject()->name);
}

bool Animation::Play() {
    EnsureStates();
    if (!clip.empty()) return Play(clip);
    if (states_.empty()) return false;
    return Play(states_.front()->name_);
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = FindOrReport(name);
    if (!target) return false;
    for (auto& s : states_)
        if (s.get() != target) {
            s->enabled = false;
            s->fading_ = false;
            s->time = 0;
        }
    // A target that is already playing keeps its time; it just loses its fade and goes to full
    // weight.
    if (!target->enabled) Begin(*target);
    target->fading_ = false;
    target->weight = 1;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    AnimationState* target = FindOrReport(name);
    if (!target) return;
    // Weight change per second: a fadeLength of 0.5 gives a rate of 2, so going from 0 to 1 takes
    // half a second.
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        s->fading_ = true;
        s->fadeTarget_ = 0;
        s->fadeRate_ = rate;
    }
    // A stopped state fades in from zero. One that is still playing, perhaps halfway through
    // fading out, turns round from its current weight without a jump.
    if (!target->enabled) {
        Begin(*target);
        target->weight = 0;
    }
    target->fading_ = true;
    target->fadeTarget_ = 1;
    target->fadeRate_ = rate;
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->fading_ = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    EnsureStates();
    if (AnimationState* s = Find(name)) {
        s->enabled = false;
        s->fading_ = false;
        s->time = 0;
    }
}

void Animation::Rewind() {
    for (auto& s : states_) s->time = s->speed < 0 ? s->length() : 0.0f;
}

void Animation::Rewind(std::string_view name) {
    EnsureStates();
    if (AnimationState* s = Find(name)) s->time = s->speed < 0 ? s->length() : 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    EnsureStates();
    AnimationState* s = Find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    for (auto& s : states_)
        if (s->enabled) return true;
    return false;
}

// ---- the step ---------------------------------------------------------------------------

void Animation::Advance(float deltaTime) {
    EnsureStates();
    bool any = false;
    // wasEnabled_ counts too, so a state stopped since the last step gets one more pass. That pass
    // clears the flag, and a later Play is seen as a start again.
    for (auto& s : states_) any = any || s->enabled || s->wasEnabled_;
    if (!any) return;  // idle: nothing to sample or write

    mixer_.Begin();
    events_.clear();
    for (auto& ptr : states_) {
        AnimationState& s = *ptr;
        if (!s.enabled) {
            s.wasEnabled_ = false;
            continue;
        }
        const bool starting = !s.wasEnabled_;
        s.wasEnabled_ = true;
        if (!s.clip_) continue;
        const AnimationClip& c = *s.clip_;
        if (s.binding_.size() != c.curves.size()) mixer_.Bind(c, transform(), s.binding_, gameObject()->name);
        // Played backwards from 0, a once clip would finish in its first step, so a start at 0 is
        // moved to the end.
        if (starting && s.speed < 0 && s.time == 0) s.time = c.length;

        if (s.fading_) {
            s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * deltaTime);
            if (s.weight == s.fadeTarget_) {
                s.fading_ = false;
                if (s.fadeTarget_ <= 0) {
                    // Faded out: the state stops, the others now own its channels.
                    s.enabled = false;
                    s.wasEnabled_ = false;
                    s.time = 0;
                    continue;
                }
            }
        }

        const float from = s.time;
        float to = from + deltaTime * s.speed;
        const WrapMode mode = s.effectiveWrapMode();
        bool finished = false;
        // Other modes let time run on and leave the folding to WrapTime. With length 1, a step
        // from 0.9 to 1.1 is cut to end at 1, so neither the pose nor the events go past the end.
        if (mode == WrapMode::Once) {
            if (s.speed >= 0 && to >= c.length) { to = c.length; finished = true; }
            else if (s.speed < 0 && to <= 0) { to = 0; finished = true; }
        }
        // Takes the unfolded range, so a loop that passes its seam in this step meets events on
        // both sides of it.
        c.CollectEvents(from, to, mode, starting, events_);
        s.time = to;
        // The last step of a once clip samples exactly its end (or start), so the pose left
        // behind is the clip's, not wherever the frame happened to land.
        mixer_.Add(c, s.binding_, c.WrapTime(to, mode), s.weight);
        // Comes after the mixer has the end pose, so resetting the time does not change what is
        // shown.
        if (finished) {
            s.enabled = false;
            s.wasEnabled_ = false;
            s.fading_ = false;
            s.time = 0;
        }
    }
    mixer_.Apply();

    // Runs after Apply, so handlers see the new pose, and outside the loop over states_, because a
    // handler that adds a clip can grow that vector.
    DeliverAnimationEvents(events_, gameObject(), onEvent);
}

void Animation::Sample() {
    EnsureStates();
    mixer_.Begin();
    for (auto& ptr : states_) {
        AnimationState& s = *ptr;
        if (!s.enabled || !s.clip_) continue;
        if (s.binding_.size() != s.clip_->curves.size()) mixer_.Bind(*s.clip_, transform(), s.binding_, gameObject()->name);
        mixer_.Add(*s.clip_, s.binding_, s.clip_->WrapTime(s.time, s.effectiveWrapMode()), s.weight);
    }
    mixer_.Apply();
}

// ---- lifecycle --------------------------------------------------------------------------

void Animation::OnEnable() {
    AnimSystem::Get().Add(this);
    // Disabling does not stop the states, so one that was playing carries on here instead of being
    // replaced by the default clip.
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::OnDisable() { AnimSystem::Get().Remove(this); }

}  // namespace eng
