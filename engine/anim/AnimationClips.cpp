/*
 * Loads animation clips from JSON files, validates them and keeps them in one cache for the
 * process, keyed by content name. Load answers from the cache or calls LoadRecord with ReadClip as
 * the function that turns JSON into a clip. ReadClip handles curves first, then the length, then
 * events, because the default length comes from the keys and event times are checked against the
 * length. The first problem ends the read, and no partly filled clip is returned. Parse uses the
 * same ReadClip but leaves the cache alone.
 */
#include "engine/anim/AnimationClips.h"

#include <cmath>
#include <map>

#include "engine/anim/AnimJson.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using animjson::Item;
using animjson::Json;
using animjson::Member;
using animjson::Reader;

// std::less<> lets the map be searched with a string_view, so a cache hit in Load builds no
// string.
struct Cache {
    std::string root;
    // A null entry remembers a failed name so it is reported once, not every frame.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::string lastError;
};

Cache& C() {
    static Cache c;
    return c;
}

bool ParseProperty(std::string_view text, AnimProperty& out) {
    if (text == "position") { out = AnimProperty::Position; return true; }
    if (text == "rotation") { out = AnimProperty::Rotation; return true; }
    if (text == "scale") { out = AnimProperty::Scale; return true; }
    return false;
}

bool ReadCurve(const Json& j, const std::string& at, AnimationClip& clip, Reader& r) {
    if (!r.IsObject(j, at) || !r.OnlyKnown(j, at, {"path", "property", "interpolation", "keys"})) return false;
    std::string path, property, interpolation = "linear";
    if (!r.String(j, at, "path", path) || !r.String(j, at, "property", property, true) ||
        !r.String(j, at, "interpolation", interpolation))
        return false;
    AnimProperty prop;
    if (!ParseProperty(property, prop))
        return r.Fail(Member(at, "property"), "'" + property + "' is not position, rotation or scale");
    Interpolation mode;
    if (interpolation == "linear") mode = Interpolation::Linear;
    else if (interpolation == "smooth") mode = Interpolation::Smooth;
    else return r.Fail(Member(at, "interpolation"), "'" + interpolation + "' is not linear or smooth");
    // Curve would hand back the earlier curve and the keys of both would mix, so a second one for
    // the same path and property is refused.
    for (const auto& c : clip.curves)
        if (c.path == path && c.property == prop)
            return r.Fail(Member(at, "property"), property + " of '" + path + "' is animated by an earlier curve");

    const std::string keysAt = Member(at, "keys");
    auto keys = j.find("keys");
    if (keys == j.end()) return r.Fail(keysAt, "missing");
    if (!r.IsArray(*keys, keysAt)) return false;
    if (keys->empty()) return r.Fail(keysAt, "a curve needs at least one key");

    ClipCurve& curve = clip.Curve(path, prop);
    curve.interpolation = mode;
    // Starts below zero so that a first key at time 0 counts as later than the one before.
    float lastTime = -1;
    for (size_t i = 0; i < keys->size(); ++i) {
        const Json& k = (*keys)[i];
        const std::string kAt = Item(keysAt, i);
        if (!r.IsObject(k, kAt) || !r.OnlyKnown(k, kAt, {"time", "value"})) return false;
        float time = 0;
        if (!r.Float(k, kAt, "time", time, true)) return false;
        if (time < 0) return r.Fail(Member(kAt, "time"), "must not be negative");
        // SetKey would silently replace a key at the same time, so a repeated time is an error
        // here.
        if (time <= lastTime) return r.Fail(Member(kAt, "time"), "keys must be in time order, each later than the one before");
        lastTime = time;
        auto value = k.find("value");
        if (value == k.end()) return r.Fail(Member(kAt, "value"), "missing");
        float v[4] = {0, 0, 0, 0};
        size_t n = 0;
        const size_t maxCount = prop == AnimProperty::Rotation ? 4 : 3;
        if (!r.Floats(*value, Member(kAt, "value"), v, 3, maxCount, n)) return false;
        Vector4 key{v[0], v[1], v[2], 0};
        if (prop == AnimProperty::Rotation) {
            // The number of values picks the form of a rotation: three are Euler angles in
            // degrees, such as 0, 90, 0, and four are a quaternion in x, y, z, w order, such as 0,
            // 0, 0, 1.
            Quaternion q = n == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion{v[0], v[1], v[2], v[3]};
            // SetKey normalizes rotations, and a quaternion of no length has no direction to keep.
            // Dot gives the squared length, so the limit refuses lengths below 0.0001.
            if (n == 4 && Quaternion::Dot(q, q) < 1e-8f)
                return r.Fail(Member(kAt, "value"), "a rotation quaternion cannot be all zeros");
            key = {q.x, q.y, q.z, q.w};
        }
        curve.SetKey(time, key);
    }
    return true;
}

bool ReadEvent(const Json& j, const std::string& at, AnimationClip& clip, Reader& r) {
    if (!r.IsObject(j, at) || !r.OnlyKnown(j, at, {"time", "name", "argument"})) return false;
    float time = 0;
    std::string name, argument;
    if (!r.Float(j, at, "time", time, true) || !r.String(j, at, "name", name, true) ||
        !r.String(j, at, "argument", argument))
        return false;
    if (name.empty()) return r.Fail(Member(at, "name"), "must not be empty");
    if (time < 0 || time > clip.length)
        return r.Fail(Member(at, "time"), "must lie within the clip (0 to " + std::to_string(clip.length) + ")");
    // Event inserts in time order, so the file may list events in any order.
    clip.Event(time, std::move(name), std::move(argument));
    return true;
}

std::string ShortName(std::string_view name) {
    // "Weapons/Fire" gives "Fire"; a name without a slash is kept whole.
    auto slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::shared_ptr<AnimationClip> ReadClip(const Json& j, std::string name, Reader& r) {
    if (!r.IsObject(j, "") || !r.OnlyKnown(j, "", {"length", "wrapMode", "curves", "events"})) return nullptr;
    // The short name must be taken before the next line moves name away.
    auto clip = std::make_shared<AnimationClip>(ShortName(name));
    clip->source = std::move(name);

    std::string wrap = "once";
    if (!r.String(j, "", "wrapMode", wrap)) return nullptr;
    // "default" parses, but it means the clip's own mode, and the clip itself has nothing further
    // to fall back on.
    if (!ParseWrapMode(wrap, clip->wrapMode) || clip->wrapMode == WrapMode::Default) {
        r.Fail("wrapMode", "'" + wrap + "' is not once, loop, pingPong or clampForever");
        return nullptr;
    }
    if (auto curves = j.find("curves"); curves != j.end()) {
        if (!r.IsArray(*curves, "curves")) return nullptr;
        for (size_t i = 0; i < curves->size(); ++i)
            if (!ReadCurve((*curves)[i], Item("curves", i), *clip, r)) return nullptr;
    }
    // The latest key of all curves gives the default length. Without curves it is 0, so events fit
    // at time 0 alone unless the file sets a length.
    float lastKey = 0;
    for (const auto& c : clip->curves) lastKey = std::max(lastKey, c.lastKeyTime());
    clip->length = lastKey;
    if (j.contains("length")) {
        if (!r.Float(j, "", "length", clip->length)) return nullptr;
        if (clip->length < 0) { r.Fail("length", "must not be negative"); return nullptr; }
        // The small margin accepts a length equal to the last key apart from float rounding. A
        // longer one is allowed, and the curves hold their last values until the end.
        if (clip->length + 1e-6f < lastKey) {
            r.Fail("length", "is shorter than the last key (" + std::to_string(lastKey) + " s)");
            return nullptr;
        }
    }
    if (auto events = j.find("events"); events != j.end()) {
        if (!r.IsArray(*events, "events")) return nullptr;
        for (size_t i = 0; i < events->size(); ++i)
            if (!ReadEvent((*events)[i], Item("events", i), *clip, r)) return nullptr;
    }
    return clip;
}

}  // namespace

std::string AnimationClips::FileFor(std::string_view name) {
    // A root given to SetContentRoot wins over the engine's own. With root "data", the name
    // "Weapons/Fire" becomes "data/anim/Weapons/Fire.json".
    const std::string& root = C().root.empty() ? Resources::ContentRoot() : C().root;
    return root + "/anim/" + std::string(name) + ".json";
}

std::shared_ptr<const AnimationClip> AnimationClips::Load(std::string_view name) {
    Cache& c = C();
    // The entry found may be null: a name that failed is not read again until Add replaces it or
    // the cache is cleared.
    if (auto it = c.clips.find(name); it != c.clips.end()) return it->second;

    std::string error;
    std::shared_ptr<const AnimationClip> clip = animjson::LoadRecord<AnimationClip>(
        "animation clip", name, FileFor(name), error,
        [&](const Json& j, Reader& r) { return ReadClip(j, std::string(name), r); });
    if (!clip) {
        // Keeps the latest failure; a later successful load does not reset it.
        c.lastError = error;
        Log::Line("Animation clip '" + std::string(name) + "' not loaded: " + error);
    }
    c.clips.emplace(std::string(name), clip);
    return clip;
}

// Failures are reported through error alone; lastError is not changed and nothing is logged here.
std::shared_ptr<AnimationClip> AnimationClips::Parse(std::string_view jsonText, std::string name,
                                                     const std::string& source, std::string& error) {
    return animjson::ParseRecord<AnimationClip>(jsonText, source, error,
                                                [&](const Json& j, Reader& r) { return ReadClip(j, name, r); });
}

void AnimationClips::Add(std::string name, std::shared_ptr<const AnimationClip> clip) {
    // Overwrites a loaded clip or a remembered failure of that name. An Animation state that
    // already holds the old clip keeps it.
    C().clips[std::move(name)] = std::move(clip);
}

void AnimationClips::SetContentRoot(std::string directory) {
    C().root = std::move(directory);
    // Cached clips and failures came from the old root, so names must be looked up again. Clips
    // put in with Add are dropped as well.
    C().clips.clear();
}

const std::string& AnimationClips::lastError() { return C().lastError; }

void AnimationClips::Clear() {
    // The content root stays set. Clips still shared by players live on until those let go of
    // them.
    C().clips.clear();
    C().lastError.clear();
}

}  // namespace eng
