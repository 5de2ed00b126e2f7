#pragma once
// The device state behind Input, shared by the files of this folder only.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ButtonState.h"
#include "engine/input/Input.h"

namespace eng::detail {

struct DeviceState {
    std::map<std::string, ButtonState, std::less<>> keys;
    ButtonState mouse[8];
    ButtonState wheelUp, wheelDown;  // a wheel notch presses these for one frame
    Vector2 mousePosition;           // bottom-left origin
    bool mouseSeen = false;
    bool cursorLocked = false;
    Vector2 mouseDelta;              // this frame, y up
    Vector2 wheel;                   // this frame
    std::string text;                // typed this frame
    std::vector<Touch> touches;
    std::map<std::string, ButtonState, std::less<>> padButtons;  // triggers included
    std::map<std::string, float, std::less<>> padAxes;
    std::map<std::string, float, std::less<>> easedKeyAxes;      // keyboard part of move axes
    int screenWidth = 1280, screenHeight = 720;
};

DeviceState& Device();

// Start of a frame, after the edges of everything were cleared: expire touches and
// per-frame motion. Then, once the queued changes are in: derive trigger buttons and
// ease the keyboard axes.
void ClearDeviceFrame();
void FinishDeviceFrame(float unscaledDeltaTime);
void ResetDevice();
// The keyboard part of a move axis, -1, 0 or 1.
float RawKeyAxis(std::string_view axis);

// Applied changes (shared by HandleEvent and the Simulate* calls).
void PressKey(const std::string& name);
void ReleaseKey(const std::string& name);
void MoveMouse(Vector2 position, Vector2 delta);
void SetMouseButton(int button, bool down);
void ScrollWheel(Vector2 notches);
void TouchEvent(int64_t finger, TouchPhase phase, Vector2 position);

}  // namespace eng::detail
