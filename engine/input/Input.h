#pragma once
// What the player is pressing, read by game code once per frame.
//
// Keys go by their lower-case names ("w", "space", "left shift", "escape", "1"); mouse
// buttons by number (0 left, 1 right, 2 middle). Named buttons and axes ("Fire",
// "Joystick Move X", "Mouse X") fold the keyboard, the mouse, game controllers and the
// on-screen controls into one value: see DeviceInput.h for the table.
//
// Everything changes only between frames (see InputFrame.h), so code in Update sees one
// consistent state, and a key pressed and released inside one frame still shows both edges.
// Works headless: events come from DeviceInput::HandleEvent or from the Simulate* calls.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    bool pressedThisFrame = false;  // went down this frame (even if it also ended)
};

class Input {
public:
    // ---- keys
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame (UTF-8).
    static const std::string& inputString();

    // ---- mouse
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom-left, y up.
    static Vector3 mousePosition();
    // Whether a mouse has reported anything yet (phones and headless runs have none).
    static bool mousePresent();
    // Wheel notches this frame; y > 0 scrolls away from the user.
    static Vector2 mouseScrollDelta();
    // Mouse motion this frame in pixels, y up.
    static Vector2 mouseDelta();
    // A locked cursor is hidden and held in the window (relative mode), so mouse motion
    // turns the view without ever reaching the screen's edge; the UI ignores the mouse
    // while it is locked. The window applies it before its next event poll.
    static void SetCursorLocked(bool locked);
    static bool cursorLocked();

    // ---- touches (active this frame, including those that ended in it)
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    // ---- game controllers (all attached controllers merged)
    static bool GetGamepadButton(std::string_view name);  // "a", "leftshoulder", "righttrigger", ...
    static bool GetGamepadButtonDown(std::string_view name);
    static float GetGamepadAxis(std::string_view name);   // raw: sticks -1..1 y down, triggers 0..1

    // ---- named buttons and axes
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Move axes ("Joystick Move X", "Joystick Move Y") are -1..1 with keyboard easing; look axes
    // ("Mouse X", "Mouse Y") are this frame's motion. Unknown names read on-screen
    // controls only (0 when none wrote them).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // ---- scripted input (scenarios, bots, tests)
    // Down this frame, up next frame (called between frames: down in the next frame).
    static void SimulateKeyPress(std::string_view name);
    static void SimulateKeyDown(std::string_view name);
    static void SimulateKeyUp(std::string_view name);
    static void SimulateMouseMove(Vector2 screenPosition);  // origin bottom-left
    static void SimulateMouseButton(int button, bool down);
    static void SimulateMouseWheel(float notches);
    static void SimulateTouch(int64_t fingerId, TouchPhase phase, Vector2 screenPosition);

    // Lets go of everything held (keys, buttons, touches); axes return to rest.
    static void ResetInputAxes();
};

}  // namespace eng
