/*
 * Keeps the shared device state, updates it, and answers the game's input queries from it. The
 * detail functions write: ClearDeviceFrame drops last frame's edges and motion, the press, move
 * and touch functions record changes, and FinishDeviceFrame derives trigger buttons and eased key
 * axes. They have to run in that order each frame, because clearing later would wipe new edges and
 * finishing earlier would miss new keys. Named queries look up DeviceInput's binding tables and
 * also take in VirtualInput. The Simulate calls queue the same detail functions as real events, so
 * scripted input behaves like a device.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualInput.h"

namespace eng {

namespace detail {

// The readers and writers here all reach the state through this function, so InputSystem has been
// asked for before anything is stored or read.
DeviceState& Device() {
    InputSystem::Get();  // edges are cleared by the frame
    static DeviceState s;
    return s;
}

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Adds the key on its first press, under its lower-case name, so "Space" and "space" share one
// entry. Pressing a key that is already held raises no second down edge.
void PressKey(const std::string& name) { Device().keys[Lower(name)].Press(); }

// Looks the key up without adding it: a key that was never pressed has nothing to release.
void ReleaseKey(const std::string& name) {
    auto& k = Device().keys;
    auto it = k.find(Lower(name));
    if (it != k.end()) it->second.Release();
}

// Several moves can arrive in one frame. The position keeps the last one while the deltas add up:
// moves of 3 and 4 pixels give 7.
void MoveMouse(Vector2 position, Vector2 delta) {
    auto& d = Device();
    d.mousePosition = position;
    d.mouseDelta += delta;
    d.mouseSeen = true;
}

void SetMouseButton(int button, bool down) {
    // The same 0 to 7 range that Mouse() accepts when reading; other buttons are ignored.
    if (button < 0 || button >= 8) return;
    auto& d = Device();
    d.mouseSeen = true;
    if (down) d.mouse[button].Press();
    else d.mouse[button].Release();
}

void ScrollWheel(Vector2 notches) {
    auto& d = Device();
    d.wheel += notches;
    // A notch is a press of "wheel up/down" lasting one frame, so weapon cycling
    // reads it like a key.
    if (notches.y == 0.0f) return;
    // Only the direction counts for the button. An event of 3 notches presses it once, while
    // d.wheel receives all 3.
    ButtonState& b = notches.y > 0 ? d.wheelUp : d.wheelDown;
    b.Press();
    // The release is left to the next frame, so held and down are visible for this one and up for
    // the next. The lambda captures the direction and looks the state up again when it runs.
    ApplyInputNextFrame([up = notches.y > 0] {
        auto& dd = Device();
        (up ? dd.wheelUp : dd.wheelDown).Release();
    });
}

// Keeps one entry per finger. A second Began for a listed finger restarts its entry in place, so
// an id never appears twice.
void TouchEvent(int64_t finger, TouchPhase phase, Vector2 position) {
    auto& list = Device().touches;
    auto it = std::find_if(list.begin(), list.end(), [&](const Touch& t) { return t.fingerId == finger; });
    if (phase == TouchPhase::Began) {
        if (it == list.end()) {
            list.push_back({});
            // push_back may move the list's storage, which would leave the old iterator invalid.
            it = list.end() - 1;
        }
        *it = Touch{finger, position, {}, TouchPhase::Began, true};
        return;
    }
    if (it == list.end()) return;  // a finger we never saw go down
    // Must come before the position is overwritten, as it needs the old one. Moves from 10 to 12
    // to 15 within one frame add up to a delta of 5.
    it->deltaPosition += position - it->position;
    it->position = position;
    if (phase == TouchPhase::Moved) {
        // A touch that starts and moves in the same frame stays Began, so code waiting for the
        // start does not miss it.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
    } else {
        it->phase = phase;  // Ended / Canceled: kept for this frame, gone in the next
    }
}

// Clears what belongs to a single frame. Held flags, the mouse position and the pad axes stay,
// since they describe a state that lasts until an event changes it.
void ClearDeviceFrame() {
    auto& d = Device();
    for (auto& [n, b] : d.keys) b.ClearEdges();
    for (auto& b : d.mouse) b.ClearEdges();
    d.wheelUp.ClearEdges();
    d.wheelDown.ClearEdges();
    for (auto& [n, b] : d.padButtons) b.ClearEdges();
    d.mouseDelta = {};
    d.wheel = {};
    d.text.clear();
    auto& t = d.touches;
    // Finished touches must go before the loop below, which would turn them Stationary and keep
    // them in the list for good.
    t.erase(std::remove_if(t.begin(), t.end(),
                           [](const Touch& x) { return x.phase == TouchPhase::Ended || x.phase == TouchPhase::Canceled; }),
            t.end());
    for (auto& x : t) {
        // A finger that sends no event this frame is still down, so it rests as Stationary until
        // TouchEvent says otherwise.
        x.phase = TouchPhase::Stationary;
        x.deltaPosition = {};
        x.pressedThisFrame = false;
    }
}

namespace {
// Holding both keys of a pair cancels out to 0.
float KeyValue(const AxisBinding& b) {
    float v = 0;
    if (!b.positive.empty() && Input::GetKey(b.positive)) v += 1.0f;
    if (!b.negative.empty() && Input::GetKey(b.negative)) v -= 1.0f;
    return v;
}
}  // namespace

// The first pressed key pair wins: arrows and WASD together do not add up to 2.
float RawKeyAxis(std::string_view axis) {
    float v = 0;
    for (const auto& b : DeviceInput::AxisBindings())
        if (b.axis == axis && b.source == AxisSource::Keys) {
            // A pair with a value replaces the one before it, so the result stays within -1..1.
            // With D and the left arrow held, the arrow row comes later in the table and gives -1.
            // An idle pair yields 0 and leaves the value alone.
            float k = KeyValue(b);
            if (k != 0) v = k;
        }
    return v;
}

// Reads keys and pad axes, so this frame's changes must already be applied.
void FinishDeviceFrame(float dt) {
    auto& d = Device();
    // Triggers as buttons, with a little hysteresis so a resting finger does not chatter.
    for (const char* trig : {"lefttrigger", "righttrigger"}) {
        float v = 0;
        auto it = d.padAxes.find(trig);
        if (it != d.padAxes.end()) v = it->second;
        ButtonState& b = d.padButtons[trig];
        // Pulling to 0.55 presses the button, easing back to 0.45 keeps it held, and 0.39 releases
        // it. Between the two limits the state stays as it was.
        if (!b.held && v > 0.5f) b.Press();
        else if (b.held && v < 0.4f) b.Release();
    }
    // Keyboard axes ease towards their target and snap through zero on a reversal.
    float step = DeviceInput::keyAxisSpeed * std::max(dt, 0.0f);
    // An axis can have several Keys rows, and easing it once per row would multiply its speed.
    // Names already handled are remembered here; the table has two keyboard axes, well within the
    // 16 places.
    std::string_view seen[16];  // a frame allocates nothing
    int seenCount = 0;
    for (const auto& b : DeviceInput::AxisBindings()) {
        if (b.source != AxisSource::Keys) continue;
        if (std::find(seen, seen + seenCount, b.axis) != seen + seenCount) continue;
        if (seenCount < 16) seen[seenCount++] = b.axis;
        float target = RawKeyAxis(b.axis);
        float& cur = d.easedKeyAxes[std::string(b.axis)];
        // Going from 0.6 to a target of -1 starts again from 0, so a reversal responds at once.
        // Letting go gives a target of 0, which skips this and eases down.
        if (target != 0 && cur * target < 0) cur = 0;
        // At the default speed of 3 and a frame of 0.02 seconds the step is 0.06, so a key takes
        // 17 frames to reach full value.
        cur = Mathf::MoveTowards(cur, target, step);
    }
}

// Forgets all keys, buttons and touches without releasing them, so no up edges appear, unlike
// ResetInputAxes.
void ResetDevice() {
    auto& d = Device();
    int w = d.screenWidth, h = d.screenHeight;
    d = DeviceState{};
    d.screenWidth = w;  // the window outlives a test's reset
    d.screenHeight = h;
}

}  // namespace detail

using detail::Device;

namespace {
// Tries the name as given first; std::less<> lets the map search by string_view, so the usual
// lower-case lookup makes no copy. Null means the control has no entry yet, which callers treat as
// not pressed.
const ButtonState* FindIn(const std::map<std::string, ButtonState, std::less<>>& m, std::string_view name) {
    auto it = m.find(name);
    if (it != m.end()) return &it->second;
    // Names are lower case; accept "Space" or "W" from callers.
    bool lower = std::none_of(name.begin(), name.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
    if (lower) return nullptr;
    std::string l(name);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    it = m.find(l);
    return it == m.end() ? nullptr : &it->second;
}
const ButtonState* Key(std::string_view name) { return FindIn(Device().keys, name); }
const ButtonState* Mouse(int b) { return b >= 0 && b < 8 ? &Device().mouse[b] : nullptr; }
const ButtonState* Pad(std::string_view name) { return FindIn(Device().padButtons, name); }

// Finds the live state behind one table row, or null if that control has not been used yet.
const ButtonState* Control(const ButtonBinding& b) {
    switch (b.kind) {
        case ControlKind::Key: return Key(b.key);
        case ControlKind::MouseButton: return Mouse(b.mouseButton);
        case ControlKind::WheelUp: return &Device().wheelUp;
        case ControlKind::WheelDown: return &Device().wheelDown;
        case ControlKind::GamepadButton: return Pad(b.key);
    }
    return nullptr;
}

// One matching row is enough. Edges are tested per control, so letting go of one of two held
// controls reports up while the other still holds the button.
template <class F>
bool AnyBinding(std::string_view name, F test) {
    for (const auto& b : DeviceInput::ButtonBindings())
        if (b.button == name)
            if (const ButtonState* s = Control(b); s && test(*s)) return true;
    return false;
}

float DeadZone(float v) {
    float dz = DeviceInput::stickDeadZone;
    float a = std::fabs(v);
    if (a <= dz) return 0.0f;
    // Rescales what lies beyond the dead zone so that the output starts at 0 instead of jumping.
    // With a zone of 0.19, an input of 0.595 gives 0.405 / 0.81 = 0.5. copysign restores the
    // direction.
    return std::copysign(std::min(1.0f, (a - dz) / (1.0f - dz)), v);
}

float Axis(std::string_view name, bool raw) {
    auto& d = Device();
    bool delta = DeviceInput::IsDeltaAxis(name);
    float v = 0;
    bool keysDone = false;
    for (const auto& b : DeviceInput::AxisBindings()) {
        if (b.axis != name) continue;
        switch (b.source) {
            case AxisSource::Keys:
                // The raw and the eased value each cover all keyboard rows of the axis already, so
                // later rows must not add them again.
                if (keysDone) break;
                keysDone = true;
                if (raw) {
                    v += detail::RawKeyAxis(name);
                } else {
                    auto it = d.easedKeyAxes.find(name);
                    if (it != d.easedKeyAxes.end()) v += it->second;
                }
                break;
            case AxisSource::GamepadAxis: {
                float p = Input::GetGamepadAxis(b.positive) * b.scale;
                // Sticks rest a little off centre; triggers rest at 0 and are read from their first travel.
                if (b.positive.find("trigger") == std::string_view::npos) p = DeadZone(p);
                // A stick gives a rate, so frame time turns it into motion that adds up the same
                // at any frame rate. Full deflection at 60 frames per second gives 50 / 60, about
                // 0.83, per frame.
                v += delta ? p * DeviceInput::gamepadLookRate * Time::unscaledDeltaTime() : p;
                break;
            }
            case AxisSource::GamepadButtons:
                v += (Input::GetGamepadButton(b.positive) ? 1.0f : 0.0f) - (Input::GetGamepadButton(b.negative) ? 1.0f : 0.0f);
                break;
            // Not multiplied by time: the delta is already the whole distance moved in this frame.
            case AxisSource::MouseX: v += d.mouseDelta.x * DeviceInput::mouseSensitivity; break;
            case AxisSource::MouseY: v += d.mouseDelta.y * DeviceInput::mouseSensitivity; break;
            case AxisSource::Wheel: v += d.wheel.y * 0.1f; break;
        }
    }
    v += VirtualInput::GetAxis(name);
    // Clamping the sum keeps a key and a stick pushed together from exceeding 1. Motion has no
    // such limit: 300 pixels at a sensitivity of 0.1 must come out as 30.
    return delta ? v : Mathf::Clamp(v, -1.0f, 1.0f);
}
}  // namespace

// ---- keys -----------------------------------------------------------------------------------

bool Input::GetKey(std::string_view name) {
    const ButtonState* s = Key(name);
    return s && s->held;
}
bool Input::GetKeyDown(std::string_view name) {
    const ButtonState* s = Key(name);
    return s && s->down;
}
bool Input::GetKeyUp(std::string_view name) {
    const ButtonState* s = Key(name);
    return s && s->up;
}
// Covers the keyboard and the mouse buttons; gamepad buttons, the wheel and touches do not count.
bool Input::anyKey() {
    for (const auto& [n, s] : Device().keys)
        if (s.held) return true;
    for (const auto& s : Device().mouse)
        if (s.held) return true;
    return false;
}
bool Input::anyKeyDown() {
    for (const auto& [n, s] : Device().keys)
        if (s.down) return true;
    for (const auto& s : Device().mouse)
        if (s.down) return true;
    return false;
}
// Refers to the live text, which ClearDeviceFrame empties, so a caller who needs it for longer
// must copy it.
const std::string& Input::inputString() { return Device().text; }

// ---- mouse ----------------------------------------------------------------------------------

bool Input::GetMouseButton(int button) {
    const ButtonState* s = Mouse(button);
    return s && s->held;
}
bool Input::GetMouseButtonDown(int button) {
    const ButtonState* s = Mouse(button);
    return s && s->down;
}
bool Input::GetMouseButtonUp(int button) {
    const ButtonState* s = Mouse(button);
    return s && s->up;
}
Vector3 Input::mousePosition() { return Vector3(Device().mousePosition); }
// True once the mouse has moved or a button event has arrived; scrolling alone does not set it.
bool Input::mousePresent() { return Device().mouseSeen; }
Vector2 Input::mouseScrollDelta() { return Device().wheel; }
Vector2 Input::mouseDelta() { return Device().mouseDelta; }
void Input::SetCursorLocked(bool locked) { Device().cursorLocked = locked; }
bool Input::cursorLocked() { return Device().cursorLocked; }

// ---- touches --------------------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(Device().touches.size()); }
// An index out of range gives a default Touch instead of failing.
Touch Input::GetTouch(int index) {
    const auto& t = Device().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[index];
}
const std::vector<Touch>& Input::touches() { return Device().touches; }

// ---- game controllers -----------------------------------------------------------------------

bool Input::GetGamepadButton(std::string_view name) {
    const ButtonState* s = Pad(name);
    return s && s->held;
}
bool Input::GetGamepadButtonDown(std::string_view name) {
    const ButtonState* s = Pad(name);
    return s && s->down;
}
// The stored value, with no dead zone and no sign flip; Axis() adds those. An axis that has not
// reported yet reads 0.
float Input::GetGamepadAxis(std::string_view name) {
    auto& a = Device().padAxes;
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}

// ---- named inputs ---------------------------------------------------------------------------

bool Input::GetButton(std::string_view name) {
    return VirtualInput::GetButton(name) || AnyBinding(name, [](const ButtonState& s) { return s.held; });
}
bool Input::GetButtonDown(std::string_view name) {
    return VirtualInput::GetButtonDown(name) || AnyBinding(name, [](const ButtonState& s) { return s.down; });
}
bool Input::GetButtonUp(std::string_view name) {
    return VirtualInput::GetButtonUp(name) || AnyBinding(name, [](const ButtonState& s) { return s.up; });
}
// Differs from GetAxisRaw only in the keyboard's share, which is eased here and jumps straight to
// -1, 0 or 1 there.
float Input::GetAxis(std::string_view name) { return Axis(name, false); }
float Input::GetAxisRaw(std::string_view name) { return Axis(name, true); }

// ---- scripted input -------------------------------------------------------------------------

void Input::SimulateKeyPress(std::string_view name) {
    // The name is copied because the caller's string may be gone when the lambda runs. Queueing
    // the release from inside the press keeps it one frame behind, whenever the press is applied.
    detail::ApplyInput([n = std::string(name)] {
        detail::PressKey(n);
        detail::ApplyInputNextFrame([n] { detail::ReleaseKey(n); });
    });
}
void Input::SimulateKeyDown(std::string_view name) {
    detail::ApplyInput([n = std::string(name)] { detail::PressKey(n); });
}
void Input::SimulateKeyUp(std::string_view name) {
    detail::ApplyInput([n = std::string(name)] { detail::ReleaseKey(n); });
}
void Input::SimulateMouseMove(Vector2 p) {
    // The delta is worked out when the move is applied, not when it is queued, so two queued moves
    // each measure from the position before them.
    detail::ApplyInput([p] { detail::MoveMouse(p, p - Device().mousePosition); });
}
void Input::SimulateMouseButton(int button, bool down) {
    detail::ApplyInput([button, down] { detail::SetMouseButton(button, down); });
}
void Input::SimulateMouseWheel(float notches) {
    detail::ApplyInput([notches] { detail::ScrollWheel({0, notches}); });
}
void Input::SimulateTouch(int64_t fingerId, TouchPhase phase, Vector2 p) {
    detail::ApplyInput([=] { detail::TouchEvent(fingerId, phase, p); });
}

void Input::ResetInputAxes() {
    // Releasing, rather than emptying the maps, lets code that waits for an up edge still get it.
    detail::ApplyInput([] {
        auto& d = Device();
        for (auto& [n, b] : d.keys) b.Release();
        for (auto& b : d.mouse) b.Release();
        for (auto& [n, b] : d.padButtons) b.Release();
        // Needed with the releases above: a trigger axis left past half way would make
        // FinishDeviceFrame press its button again.
        for (auto& [n, v] : d.padAxes) v = 0;
        // Without this, keyboard axes would glide to 0 over several frames instead of stopping.
        for (auto& [n, v] : d.easedKeyAxes) v = 0;
        // Canceled touches stay visible until the next ClearDeviceFrame removes them.
        for (auto& t : d.touches) t.phase = TouchPhase::Canceled;
        // Virtual inputs feed the same named queries, so a button held there would otherwise still
        // read as pressed.
        VirtualInput::ReleaseAll();
    });
}

}  // namespace eng
