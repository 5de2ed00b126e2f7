#pragma once
// Animation: the clip player. It holds a list of clips by content name, plays one or
// several of them (weights, cross-fades) and writes the blended pose to its object and
// the descendants the clips name. The AnimSystem advances it once a frame, after Update,
// in game time (or real time when unscaledTime is set).
//
//   auto* anim = gun->AddComponent<Animation>();
//   anim->clips = {"Weapons/Fire", "Weapons/Reload"};
//   anim->Play("Fire");                  // by the clip's short name or its content name
//   (*anim)["Reload"].speed = -1;        // from the end back to the start
//   anim->CrossFade("Reload", 0.2f);
//
// Play and CrossFade do not rewind a state that is already playing (Rewind does). A
// "once" clip stops at its end (its start when played backwards) with that pose left in
// place, and its time goes back to 0.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Component.h"

namespace eng {

template <class C> class TypeBuilder;

class Animation : public Component {
public:
    // ---- fields (reflected)
    std::vector<std::string> clips;  // content names ("Weapons/Fire"), loaded on first use
    std::string clip;                // the default clip for Play() and playAutomatically
    bool playAutomatically = true;   // plays the default clip whenever the component is enabled
    bool unscaledTime = false;       // real time instead of game time (menus during a pause)

    // Called for every clip event reached, besides the message sent to the object.
    std::function<void(const AnimationEvent&)> onEvent;

    static void Reflect(TypeBuilder<Animation>& t);

    // ---- playback; unknown names are logged once and ignored
    bool Play();                            // the default clip (or the first one)
    bool Play(std::string_view name);       // stops every other state
    void CrossFade(std::string_view name, float fadeLength = 0.3f);  // others fade out and stop
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The state of a clip. An unknown name gives a detached state (and a log line), so a
    // typo never crashes; GetState answers null instead.
    AnimationState& operator[](std::string_view name);
    AnimationState* GetState(std::string_view name);
    int GetClipCount() const;

    // Adds a clip built in code under `name` (default: the clip's own name).
    void AddClip(std::shared_ptr<const AnimationClip> animationClip, std::string name = "");

    // One animation step of `deltaTime` seconds (the AnimSystem calls this each frame).
    void Advance(float deltaTime);
    // Writes the pose of the playing states at their current times, without advancing.
    void Sample();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureStates() const;
    AnimationState* Find(std::string_view name) const;
    AnimationState* FindOrReport(std::string_view name);
    void Begin(AnimationState& s);
    void ReportOnce(const std::string& message);

    // Unique pointers: AnimationState references handed out stay valid as clips are added.
    mutable std::vector<std::unique_ptr<AnimationState>> states_;
    mutable std::vector<std::string> sources_;  // content name per state ("" for code clips)
    mutable std::vector<std::string> listed_;   // clips + clip as last loaded
    PoseMixer mixer_;
    AnimationState detached_;
    std::vector<std::string> reported_;
    std::vector<const AnimationEvent*> events_;  // reached this step, delivered after the pose
};

}  // namespace eng
