#pragma once
// Named sticks (the on-screen move stick, a second aim stick): each holds the raw value
// its control last wrote and a smoothed value that follows it, so a stick that snaps
// back to centre on release still eases the player to a stop.
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class JoystickRegistry {
public:
    // The control writes its knob offset, each axis in -1..1.
    static void SetRaw(std::string_view stick, Vector2 value);
    static Vector2 GetRaw(std::string_view stick);
    static Vector2 Get(std::string_view stick);  // smoothed

    // One axis by name: "Horizontal" or "x", "Vertical" or "y"; 0 for anything else.
    static float GetAxis(std::string_view stick, std::string_view axis);
    static float GetAxisRaw(std::string_view stick, std::string_view axis);

    // How fast the smoothed value follows the raw one (1/seconds; larger is snappier,
    // 0 or less copies the raw value). Default 12.
    static void SetSmoothing(std::string_view stick, float rate);
    static bool Exists(std::string_view stick);

    // ---- frame hooks (InputSystem)
    static void Step(float unscaledDeltaTime);
    static void Reset();

    static constexpr float kDefaultSmoothing = 12.0f;
};

}  // namespace eng
