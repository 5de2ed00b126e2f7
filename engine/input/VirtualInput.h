#pragma once
// Named buttons and axes written by on-screen controls (fire button, move stick) and
// read by game code next to the device bindings (Input::GetButton / GetAxis fold these in).
//
// Buttons have held / down-this-frame / up-this-frame like keys; the edges last one
// frame (InputSystem clears them at the start of each frame). Axes keep the value a
// control last wrote until it writes another one.
#include <string_view>

namespace eng {

class VirtualInput {
public:
    static void SetButtonDown(std::string_view name);
    static void SetButtonUp(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static void SetAxis(std::string_view name, float value);
    static float GetAxis(std::string_view name);  // 0 for an axis nothing wrote
    static bool HasAxis(std::string_view name);

    // Releases every button (sending their up edge) and zeroes every axis: used when a
    // control panel is hidden while a finger is still on it.
    static void ReleaseAll();

    // ---- frame hooks (InputSystem)
    static void ClearEdges();
    static void Reset();  // forgets everything (between tests)
};

}  // namespace eng
