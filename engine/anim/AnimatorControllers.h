#pragma once
// AnimatorControllers: the controller cache. "Weapons/Gun" is read once from
// <content root>/anim/controllers/Weapons/Gun.json.
//
// File format:
//   { "parameters": [ { "name": "Fire", "type": "trigger" },
//                     { "name": "Ammo", "type": "int", "default": 7 } ],   // int, float, bool, trigger
//     "defaultState": "Idle",                                              // default: the first state
//     "states": [ { "name": "Idle", "clip": "Weapons/Idle", "loop": true },   // loop: default from the clip
//                 { "name": "Fire", "clip": "Weapons/Fire", "speed": 1.5, "speedParameter": "FireRate" },
//                 { "name": "Empty" } ],                                   // no clip: holds the pose
//     "transitions": [
//       { "from": "Idle", "to": "Fire", "duration": 0.05,
//         "conditions": [ { "parameter": "Fire" } ] },                     // a trigger: set
//       { "from": "Any State", "to": "Reload",
//         "conditions": [ { "parameter": "Ammo", "mode": "equals", "value": 0 } ] },
//       { "from": "Fire", "to": "Idle", "hasExitTime": true, "exitTime": 0.9 } ] }
// Condition modes: int equals, notEquals, greater, less; float greater, less; bool true,
// false (default true); trigger set (the default). An "exitTime" alone implies
// "hasExitTime": true; "duration" is in seconds (default 0.1). Structural problems are reported with
// the file and the field and the controller is not loaded; a state whose clip cannot be
// loaded is logged the same way and stays empty.
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace eng {

class AnimatorControllers {
public:
    // The cached controller; null when missing or broken (logged once per name until Clear).
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);

    // Builds and links a controller from JSON text; null with the message in `error`.
    static std::shared_ptr<AnimatorController> Parse(std::string_view jsonText, std::string name,
                                                     const std::string& source, std::string& error);

    // Makes a controller built in code loadable by name (it is linked here).
    static void Add(std::string name, std::shared_ptr<AnimatorController> controller);

    static std::string FileFor(std::string_view name);
    static const std::string& lastError();
    static void Clear();
};

}  // namespace eng
