#pragma once
// AnimationClip: keyframed curves on the local pose (position, rotation, scale) of an
// object and of its descendants, with a length, a wrap mode and named events.
//
// Values are absolute local values, not offsets: a clip that kicks a gun back writes the
// gun's whole local position. Animate a child under a placed holder, so the holder keeps
// the placement and the clip owns the child.
//
// Clips come from content (see AnimationClips.h) or are built in code:
//   auto clip = std::make_shared<AnimationClip>("Kick");
//   clip->Position("", 0.0f, {0, 0, 0}).Position("", 0.1f, {0, 0, -0.1f}).Position("", 0.3f, {0, 0, 0});
//   clip->Euler("Arm/Hand", 0.1f, {-10, 0, 0}, Interpolation::Smooth);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// What happens past the clip's end. Default (on a player's state) means "the clip's own".
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
enum class AnimProperty { Position, Rotation, Scale };
// Linear: straight lines (rotations slerped). Smooth: a Catmull-Rom Hermite spline through
// the keys, flat at the first and last key (motions ease in and out) and wherever a value
// turns or holds, so it does not swing past the key where it turns.
enum class Interpolation { Linear, Smooth };

const char* WrapModeName(WrapMode mode);
// "once", "loop", "pingPong", "clampForever" (and "default"); false when unknown.
bool ParseWrapMode(std::string_view text, WrapMode& out);

struct AnimationEvent {
    float time = 0;
    std::string name;      // sent to the animated object as a message (GameObject::SendMessage)
    std::string argument;  // passed as a std::string when not empty
};

class GameObject;
// Delivers the events reached in a step (to onEvent, then as messages to the object) and
// clears the list. Handlers may play, stop, add clips or swap controllers: they get copies.
void DeliverAnimationEvents(std::vector<const AnimationEvent*>& events, GameObject* target,
                            const std::function<void(const AnimationEvent&)>& onEvent);

// One property of one transform over time. Position and scale keys hold x, y, z; rotation
// keys hold a quaternion in x, y, z, w (kept in one hemisphere so smooth keys blend well).
class ClipCurve {
public:
    std::string path;  // "" is the animated object itself, "Arm/Hand" a descendant
    AnimProperty property = AnimProperty::Position;
    Interpolation interpolation = Interpolation::Linear;

    // Inserts a key in time order; a key at the same time is replaced.
    void SetKey(float time, Vector4 value);
    size_t keyCount() const { return times_.size(); }
    float keyTime(size_t i) const { return times_[i]; }
    Vector4 keyValue(size_t i) const { return values_[i]; }
    float lastKeyTime() const { return times_.empty() ? 0.0f : times_.back(); }

    // The value at a clip-local time; before the first key the first, after the last the last.
    Vector4 Sample(float time) const;

private:
    std::vector<float> times_;
    std::vector<Vector4> values_;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = "") : name(std::move(clipName)) {}

    std::string name;     // the name players know the clip by ("Fire")
    std::string source;   // the content name it came from ("Weapons/Fire"); empty for built clips
    float length = 0;     // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    std::vector<AnimationEvent> events;  // in time order

    // ---- building in code; each key also stretches `length` to reach it
    AnimationClip& Position(std::string_view path, float time, Vector3 value, Interpolation mode = Interpolation::Linear);
    AnimationClip& Rotation(std::string_view path, float time, Quaternion value, Interpolation mode = Interpolation::Linear);
    AnimationClip& Euler(std::string_view path, float time, Vector3 degrees, Interpolation mode = Interpolation::Linear);
    AnimationClip& Scale(std::string_view path, float time, Vector3 value, Interpolation mode = Interpolation::Linear);
    AnimationClip& Event(float time, std::string eventName, std::string argument = "");
    // The curve for (path, property), added when missing.
    ClipCurve& Curve(std::string_view path, AnimProperty property);

    // Clip-local time for a playback time that runs on past the length (Default = wrapMode).
    float WrapTime(double time, WrapMode mode) const;
    // Appends, in the order they are passed, the events met when playback time moves from
    // `from` to `to` (either direction). `includeFrom` counts an event sitting exactly at
    // `from` (the first step after playback starts).
    void CollectEvents(double from, double to, WrapMode mode, bool includeFrom,
                       std::vector<const AnimationEvent*>& out) const;

private:
    AnimationClip& Key(std::string_view path, AnimProperty property, float time, Vector4 value, Interpolation mode);
};

}  // namespace eng
