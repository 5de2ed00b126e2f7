#pragma once
// AnimationClips: the clip cache. "Weapons/PistolFire" is read once from
// <content root>/anim/Weapons/PistolFire.json and kept until Clear.
//
// File format:
//   { "length": 0.25, "wrapMode": "once",             // once | loop | pingPong | clampForever
//     "curves": [
//       { "path": "", "property": "position", "interpolation": "smooth",   // or "linear" (default)
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.05, "value": [0, 0, -0.06] } ] },
//       { "path": "Arm/Hand", "property": "rotation",                      // [x, y, z] Euler degrees
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.1, "value": [0, 0, 0, 1] } ] }  // or a quaternion
//     ],
//     "events": [ { "time": 0.1, "name": "EjectShell", "argument": "9mm" } ] }
// "length" defaults to the last key's time. Keys are in time order. Problems are reported
// with the file and the field ("curves[0].keys[1].time") and the clip is not loaded.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

namespace eng {

class AnimationClips {
public:
    // The cached clip; null when missing or broken (logged once per name until Clear).
    static std::shared_ptr<const AnimationClip> Load(std::string_view name);

    // Builds a clip from JSON text in the format above; `source` names it in errors.
    // Null with the message in `error` when the text does not fit.
    static std::shared_ptr<AnimationClip> Parse(std::string_view jsonText, std::string name,
                                                const std::string& source, std::string& error);

    // Makes a clip built in code loadable by name, so players can list it like content.
    static void Add(std::string name, std::shared_ptr<const AnimationClip> clip);

    // The folder holding anim/; empty (the default) follows Resources::ContentRoot().
    static void SetContentRoot(std::string directory);
    static std::string FileFor(std::string_view name);

    // The message of the last failed Load ("" when none failed since Clear).
    static const std::string& lastError();

    // Forgets every cached clip; players holding one keep it alive.
    static void Clear();
};

}  // namespace eng
