#pragma once
// Keyboard, mouse and game controllers → the engine's input state and named inputs.
//
// The app loop hands every window event to HandleEvent before the frame; the change
// shows from the next frame on. Screen positions are flipped to bottom-left here, which
// is why the input layer keeps the screen size (Resized events update it).
//
// Named buttons and axes: the tables in DeviceInput.cpp, the names the player's input
// bridge samples ("Fire", "Throw Grenade", "Joystick Move X", "Xbox R Trigger", ...).
// ControlsTable writes them for the README.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace eng {

enum class ControlKind { Key, MouseButton, WheelUp, WheelDown, GamepadButton };

// One physical control that presses a named button. Gamepad triggers act as the
// buttons "lefttrigger" / "righttrigger" once pulled past half way.
struct ButtonBinding {
    std::string_view button;  // "Fire"
    ControlKind kind;
    std::string_view key;     // key or gamepad button name
    int mouseButton = 0;
};

// GamepadButtons: a pair of pad buttons as -1 / +1 (the d-pad as an axis).
enum class AxisSource { Keys, GamepadAxis, GamepadButtons, MouseX, MouseY, Wheel };

struct AxisBinding {
    std::string_view axis;  // "Joystick Move X"
    AxisSource source;
    std::string_view positive;  // Keys / GamepadButtons: the control for +1; GamepadAxis: the axis name
    std::string_view negative;  // Keys / GamepadButtons: the control for -1
    float scale = 1.0f;         // GamepadAxis: -1 flips y-down sticks to y-up
};

class DeviceInput {
public:
    // Translates one window event (queued; applied at the start of the next frame).
    // Events the input layer has no use for (Quit, ControllerAdded) are ignored.
    static void HandleEvent(const InputEvent& event);

    // Screen size in pixels; 1280x720 until told otherwise (headless runs). Resized
    // events set it, unless a source is installed: the UI layer installs one that reads
    // the renderer's screen, so both always agree.
    static void SetScreenSize(int width, int height);
    static void SetScreenSizeSource(std::function<Vector2()> source);
    static int screenWidth();
    static int screenHeight();

    static const std::vector<ButtonBinding>& ButtonBindings();
    static const std::vector<AxisBinding>& AxisBindings();
    // True for axes that report motion per frame ("Mouse X") rather than a -1..1 position.
    static bool IsDeltaAxis(std::string_view axis);

    // The controls as a Markdown table, for the README.
    static std::string ControlsTable();

    // Tuning, shared by every axis.
    static inline float mouseSensitivity = 0.1f;  // look-axis units per pixel of motion
    static inline float gamepadLookRate = 50.0f;   // look-axis units per second at full stick
    static inline float stickDeadZone = 0.19f;
    static inline float keyAxisSpeed = 3.0f;       // keyboard axes ease to and from ±1 at this rate per second
};

}  // namespace eng
