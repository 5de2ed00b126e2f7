#pragma once
// One input event from the window, in engine terms: the platform layer translates the
// window system's events into these so no library type reaches input or UI code.
//
// Coordinates are window pixels (the drawable's pixels, not points on a high-density
// screen) with the origin at the TOP-LEFT, y down, the way windows report them. UI and
// camera code that works bottom-up flips with `screenHeight - y`.
#include <cstdint>
#include <string>

namespace eng {

enum class InputEventType : uint8_t {
    KeyDown,
    KeyUp,
    MouseMove,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TouchDown,
    TouchUp,
    TouchMove,
    ControllerButton,   // pressed tells down or up; value is 1 or 0
    ControllerAxis,     // value: sticks -1..1 (y down is positive), triggers 0..1
    ControllerAdded,
    ControllerRemoved,
    TextInput,
    Quit,
    Resized,            // x, y: the new size in pixels
};

struct InputEvent {
    InputEventType type = InputEventType::Quit;

    // KeyDown/KeyUp: the key's name in lower case, following the keyboard layout:
    //   "w", "1", "space", "escape", "return", "tab", "backspace", "left shift",
    //   "right ctrl", "left alt", "up", "down", "left", "right", "f1".
    // ControllerButton: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
    //   "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
    // ControllerAxis: "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
    std::string name;
    // TextInput: the typed text as UTF-8.
    std::string text;

    bool repeat = false;   // KeyDown sent again while the key is held
    bool pressed = false;  // ControllerButton: down (true) or up

    int button = 0;        // mouse: 0 left, 1 right, 2 middle, 3+ extra buttons
    float x = 0, y = 0;    // mouse and touch position; Resized: width and height
    float dx = 0, dy = 0;  // MouseMove: motion in pixels; MouseWheel: scroll (dy > 0 away from the user)
    int64_t finger = 0;    // touch: which finger, stable from TouchDown to TouchUp
    int controller = 0;    // controller instance id (stable while it stays plugged in)
    float value = 0;       // controller axis or button value
};

}  // namespace eng
