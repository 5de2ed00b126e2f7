/*
 * Turns window events into the engine's input state and holds the tables that tie named buttons
 * and axes to physical controls. HandleEvent converts an event's coordinates at once, then hands
 * the change to ApplyInput as a lambda that runs before the next frame, so game code sees one
 * steady state. A resize is the exception: it takes effect immediately, because the y flip of
 * later events depends on the height. ControlsTable reads the same two binding tables to produce
 * its Markdown text, so a new binding shows up there without further work.
 */
#include "engine/input/DeviceInput.h"

#include <algorithm>
#include <cctype>

#include "engine/input/InputFrame.h"
#include "engine/input/InputState.h"

namespace eng {

// ---- the tables -------------------------------------------------------------------------------

const std::vector<ButtonBinding>& DeviceInput::ButtonBindings() {
    using K = ControlKind;
    // Built once, on the first call, by a lambda because the number row is added in a loop. The
    // rows hold string_views, so the names must outlive the table; string literals do.
    static const std::vector<ButtonBinding> table = [] {
        // Rows that share a button name are alternative controls for it, and one control may serve
        // several names: "righttrigger" is bound to both "Fire" and "Throttle". The fourth value
        // matters only for MouseButton rows and is 0 when left out. The first row of a name fixes
        // its place in ControlsTable.
        std::vector<ButtonBinding> t = {
            {"Fire", K::MouseButton, "", 0},          {"Fire", K::GamepadButton, "righttrigger"},
            {"Zoom", K::MouseButton, "", 1},          {"Zoom", K::GamepadButton, "lefttrigger"},
            {"Reload", K::Key, "r"},                  {"Reload", K::GamepadButton, "x"},
            {"Fire Mode", K::Key, "b"},
            {"Jump", K::Key, "space"},                {"Jump", K::GamepadButton, "a"},
            {"Crouch", K::Key, "c"},                  {"Crouch", K::GamepadButton, "b"},
            {"Prone", K::Key, "z"},                   {"Prone", K::GamepadButton, "dpdown"},
            {"Sprint", K::Key, "left shift"},         {"Sprint", K::GamepadButton, "leftstick"},
            {"Lean Left", K::Key, "q"},               {"Lean Right", K::Key, "e"},
            {"Use", K::Key, "f"},                     {"Use", K::GamepadButton, "y"},
            {"Toggle Camera", K::Key, "v"},
            {"Throw Grenade", K::Key, "g"},           {"Throw Grenade", K::GamepadButton, "dpup"},
            {"Melee Attack", K::MouseButton, "", 2},  {"Melee Attack", K::GamepadButton, "rightstick"},
            {"Toggle Flashlight", K::Key, "l"},
            {"Holster Weapon", K::Key, "h"},
            {"Drop Weapon", K::Key, "backspace"},
            {"Bullet Time", K::Key, "t"},
            {"Toggle Deadzone Aiming", K::Key, "n"},
            {"Help", K::Key, "f1"},
            {"Pause", K::Key, "escape"},              {"Pause", K::GamepadButton, "back"},
            {"Pause", K::GamepadButton, "start"},
            {"Select Next Weapon", K::WheelDown, ""}, {"Select Next Weapon", K::GamepadButton, "rightshoulder"},
            {"Select Previous Weapon", K::WheelUp, ""},
            {"Select Previous Weapon", K::GamepadButton, "leftshoulder"},
            {"Select Next Grenade", K::Key, "tab"},
            // The motorbike: the move keys ride it too; the triggers are throttle and brake.
            {"Throttle", K::Key, "w"},                {"Throttle", K::Key, "up"},
            {"Throttle", K::GamepadButton, "righttrigger"},
            {"Brake", K::Key, "s"},                   {"Brake", K::Key, "down"},
            {"Brake", K::GamepadButton, "lefttrigger"},
            {"Steer Left", K::Key, "a"},              {"Steer Left", K::Key, "left"},
            {"Steer Right", K::Key, "d"},             {"Steer Right", K::Key, "right"},
            // The pad's other buttons all have a meaning on foot; the guide button is free.
            {"Switch Rig", K::Key, "m"},              {"Switch Rig", K::GamepadButton, "guide"},
        };
        // Number row: "Select Weapon 1" .. "Select Weapon 9", and "Select Weapon 0" on the 0 key.
        static const char* const digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
        // Runs parallel to digits: the same index must mean the same key in both, and both need
        // the ten entries the loop reads. Index 0 pairs "Select Weapon 1" with "1", and index 9
        // pairs "Select Weapon 0" with "0".
        static const char* const slots[] = {"Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
                                            "Select Weapon 4", "Select Weapon 5", "Select Weapon 6",
                                            "Select Weapon 7", "Select Weapon 8", "Select Weapon 9",
                                            "Select Weapon 0"};
        for (int i = 0; i < 10; ++i) t.push_back({slots[i], K::Key, digits[i]});
        return t;
    }();
    return table;
}

// For Keys and GamepadButtons rows the first control is the +1 side and the second the -1 side, so
// {"d", "a"} makes d positive. A GamepadAxis row names one axis and leaves the negative side
// empty. The y rows carry a scale of -1: a stick pushed fully up reports -1, which becomes +1.
const std::vector<AxisBinding>& DeviceInput::AxisBindings() {
    using S = AxisSource;
    // Controller sticks report y down; the game's axes are y up. The keyboard drives the
    // move axes the on-screen stick drives, so both reach the player through one name.
    static const std::vector<AxisBinding> table = {
        {"Joystick Move X", S::Keys, "d", "a"},
        {"Joystick Move X", S::Keys, "right", "left"},
        {"Joystick Move X", S::GamepadAxis, "leftx", "", 1.0f},
        {"Joystick Move Y", S::Keys, "w", "s"},
        {"Joystick Move Y", S::Keys, "up", "down"},
        {"Joystick Move Y", S::GamepadAxis, "lefty", "", -1.0f},
        {"Mouse X", S::MouseX, "", ""},
        {"Mouse X", S::GamepadAxis, "rightx", "", 1.0f},
        {"Mouse Y", S::MouseY, "", ""},
        {"Mouse Y", S::GamepadAxis, "righty", "", -1.0f},
        {"Mouse Scroll Wheel", S::Wheel, "", ""},
        {"Xbox R Trigger", S::GamepadAxis, "righttrigger", "", 1.0f},
        {"Xbox L Trigger", S::GamepadAxis, "lefttrigger", "", 1.0f},
        {"Xbox Dpad X", S::GamepadButtons, "dpright", "dpleft"},
        {"Xbox Dpad Y", S::GamepadButtons, "dpup", "dpdown"},
        // The device-only move axes of simple walkers (no on-screen control writes them).
        {"Horizontal", S::Keys, "d", "a"},
        {"Horizontal", S::Keys, "right", "left"},
        {"Horizontal", S::GamepadAxis, "leftx", "", 1.0f},
        {"Vertical", S::Keys, "w", "s"},
        {"Vertical", S::Keys, "up", "down"},
        {"Vertical", S::GamepadAxis, "lefty", "", -1.0f},
    };
    return table;
}

// Decides by the axis name, not by its source, so "Mouse X" counts as motion even though the right
// stick is bound to it too. A new per-frame motion axis has to be added here as well as to the
// table.
bool DeviceInput::IsDeltaAxis(std::string_view axis) {
    return axis == "Mouse X" || axis == "Mouse Y" || axis == "Mouse Scroll Wheel";
}

namespace {
// Capitalises the first letter and the one after each space, so "left shift" becomes "Left Shift";
// digits stay as they are.
std::string KeyLabel(std::string_view key) {
    std::string out(key);
    bool start = true;
    for (char& c : out) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char can hold for non-ASCII bytes.
        if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        start = c == ' ';
    }
    return out;
}

// Serves pad buttons and pad axes alike. Both axes of a stick share one label, so the X and Y rows
// each read "left stick" or "right stick".
std::string PadLabel(std::string_view b) {
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"start", "Start"},
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"lefttrigger", "LT"}, {"righttrigger", "RT"},
        {"leftstick", "L3"}, {"rightstick", "R3"}, {"dpup", "D-pad up"}, {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"}, {"dpright", "D-pad right"}, {"guide", "Guide"},
        {"leftx", "left stick"}, {"lefty", "left stick"}, {"rightx", "right stick"}, {"righty", "right stick"},
    };
    for (const auto& [k, v] : names)
        if (k == b) return std::string(v);
    // A name without a label is shown as it stands, so a new binding still appears in the table.
    return std::string(b);
}

// Adds an item unless it is empty or its text already occurs in the list. The comma goes in only
// between entries: "W" and then "Up" give "W, Up".
void Append(std::string& list, const std::string& item) {
    if (item.empty() || list.find(item) != std::string::npos) return;
    if (!list.empty()) list += ", ";
    list += item;
}
}  // namespace

std::string DeviceInput::ControlsTable() {
    std::string out = "| Input | Keyboard and mouse | Gamepad |\n| --- | --- | --- |\n";
    // Collects each axis name once, in order of first appearance, so that all bindings of a name
    // end up in one row wherever they stand in the table.
    std::vector<std::string_view> order;
    for (const auto& a : AxisBindings())
        if (std::find(order.begin(), order.end(), a.axis) == order.end()) order.push_back(a.axis);
    for (auto name : order) {
        std::string keys, pad;
        for (const auto& a : AxisBindings()) {
            if (a.axis != name) continue;
            switch (a.source) {
                // The negative side comes first so the pair reads left to right: "Joystick Move X"
                // gives "A / D, Left / Right".
                case AxisSource::Keys: Append(keys, KeyLabel(a.negative) + " / " + KeyLabel(a.positive)); break;
                case AxisSource::GamepadAxis: Append(pad, PadLabel(a.positive)); break;
                case AxisSource::GamepadButtons: Append(pad, PadLabel(a.negative) + " / " + PadLabel(a.positive)); break;
                case AxisSource::MouseX:
                case AxisSource::MouseY: Append(keys, "mouse motion"); break;
                case AxisSource::Wheel: Append(keys, "mouse wheel"); break;
            }
        }
        out += "| " + std::string(name) + " | " + keys + " | " + pad + " |\n";
    }
    // The list is reused for the button names, whose rows follow the axis rows in the same
    // Markdown table.
    order.clear();
    for (const auto& b : ButtonBindings())
        if (std::find(order.begin(), order.end(), b.button) == order.end()) order.push_back(b.button);
    static const char* const mouseNames[] = {"left mouse button", "right mouse button", "middle mouse button"};
    for (auto name : order) {
        std::string keys, pad;
        for (const auto& b : ButtonBindings()) {
            if (b.button != name) continue;
            switch (b.kind) {
                case ControlKind::Key: Append(keys, KeyLabel(b.key)); break;
                case ControlKind::MouseButton:
                    // Only buttons 0 to 2 have a name; the range check keeps other numbers from
                    // indexing past the array and prints the number instead.
                    Append(keys, b.mouseButton >= 0 && b.mouseButton < 3 ? mouseNames[b.mouseButton]
                                                                         : "mouse button " + std::to_string(b.mouseButton));
                    break;
                case ControlKind::WheelUp: Append(keys, "wheel up"); break;
                case ControlKind::WheelDown: Append(keys, "wheel down"); break;
                case ControlKind::GamepadButton: Append(pad, PadLabel(b.key)); break;
            }
        }
        out += "| " + std::string(name) + " | " + keys + " | " + pad + " |\n";
    }
    return out;
}

// ---- events ---------------------------------------------------------------------------------

void DeviceInput::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // a minimised window reports 0: keep the last size
    auto& d = detail::Device();
    d.screenWidth = width;
    d.screenHeight = height;
}
namespace {
// A function-local static is created on first use, so a source can be installed during start-up
// whatever the order in which static objects are initialised.
std::function<Vector2()>& SizeSource() {
    static std::function<Vector2()> f;
    return f;
}
}  // namespace

// While a source is set, both getters ask it on each call and ignore the stored size. Passing an
// empty function goes back to the stored size.
void DeviceInput::SetScreenSizeSource(std::function<Vector2()> source) { SizeSource() = std::move(source); }

int DeviceInput::screenWidth() {
    if (auto& f = SizeSource()) return static_cast<int>(f().x);
    return detail::Device().screenWidth;
}
int DeviceInput::screenHeight() {
    if (auto& f = SizeSource()) return static_cast<int>(f().y);
    return detail::Device().screenHeight;
}

void DeviceInput::HandleEvent(const InputEvent& e) {
    // Window pixels are y-down from the top; the engine's screen is y-up from the bottom.
    // The flip uses the size at the time of the event, so a resize mid-batch stays right.
    auto flip = [](float x, float y) { return Vector2{x, float(screenHeight()) - y}; };
    using T = InputEventType;
    switch (e.type) {
        case T::KeyDown:
            // Auto-repeat of a held key is not a new press, and a key without a name could not
            // match any binding.
            if (e.repeat || e.name.empty()) return;
            // The lambda copies the name because it runs later, when the event itself may be gone.
            // The other queued changes copy their values for the same reason.
            detail::ApplyInput([n = e.name] { detail::PressKey(n); });
            return;
        case T::KeyUp:
            if (e.name.empty()) return;
            detail::ApplyInput([n = e.name] { detail::ReleaseKey(n); });
            return;
        case T::TextInput:
            detail::ApplyInput([t = e.text] { detail::Device().text += t; });
            return;
        case T::MouseMove: {
            // The position is mirrored against the height, but the motion only changes sign: in a
            // 720 pixel high window y = 100 becomes 620, and a dy of 5 downwards becomes -5.
            Vector2 p = flip(e.x, e.y), d{e.dx, -e.dy};
            detail::ApplyInput([p, d] { detail::MoveMouse(p, d); });
            return;
        }
        case T::MouseButtonDown:
        case T::MouseButtonUp: {
            Vector2 p = flip(e.x, e.y);
            bool down = e.type == T::MouseButtonDown;
            int button = e.button;
            detail::ApplyInput([p, down, button] {
                // The pointer is placed before the button changes, in the same queued step, so the
                // click belongs to the spot where it happened. The empty delta keeps this
                // placement from counting as mouse motion.
                detail::MoveMouse(p, {});
                detail::SetMouseButton(button, down);
            });
            return;
        }
        case T::MouseWheel: {
            Vector2 n{e.dx, e.dy};
            detail::ApplyInput([n] { detail::ScrollWheel(n); });
            return;
        }
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp: {
            Vector2 p = flip(e.x, e.y);
            TouchPhase ph = e.type == T::TouchDown ? TouchPhase::Began
                            : e.type == T::TouchUp ? TouchPhase::Ended
                                                   : TouchPhase::Moved;
            int64_t f = e.finger;
            detail::ApplyInput([f, ph, p] { detail::TouchEvent(f, ph, p); });
            return;
        }
        case T::ControllerButton:
            if (e.name.empty()) return;
            detail::ApplyInput([n = e.name, down = e.pressed] {
                // The entry is created the first time a button reports. Press and Release ignore a
                // state that already holds, so a repeated report makes no second edge.
                auto& b = detail::Device().padButtons[n];
                if (down) b.Press();
                else b.Release();
            });
            return;
        case T::ControllerAxis:
            if (e.name.empty()) return;
            detail::ApplyInput([n = e.name, v = Mathf::Clamp(e.value, -1.0f, 1.0f)] { detail::Device().padAxes[n] = v; });
            return;
        case T::ControllerRemoved:
            // A pulled cable must not leave the player running or firing.
            detail::ApplyInput([] {
                auto& d = detail::Device();
                // Buttons are released rather than erased, so one that was held still gives its up
                // edge. The triggers are left out because their pull is an axis, which the next
                // loop returns to zero. Controllers share one set of buttons and axes, and the
                // whole set is cleared.
                for (auto& [n, b] : d.padButtons)
                    if (n != "lefttrigger" && n != "righttrigger") b.Release();
                for (auto& [n, v] : d.padAxes) v = 0;
            });
            return;
        case T::Resized:
            // Not queued, so that the events after this one are flipped with the new height. Here
            // x and y carry the window's width and height.
            SetScreenSize(static_cast<int>(e.x), static_cast<int>(e.y));
            return;
        case T::ControllerAdded:
        case T::Quit:
            return;
    }
}

}  // namespace eng
