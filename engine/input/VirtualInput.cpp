/*
 * Keeps button states and axis values by name. Writes are handed to ApplyInput and may run later,
 * while reads look at the maps directly. Each frame clears the button edges before the queued
 * writes run, so a press made between frames still shows its edge to that frame's code. Looking up
 * an unknown name gives false or 0 and adds nothing.
 */
#include "engine/input/VirtualInput.h"

#include <map>
#include <string>

#include "engine/input/ButtonState.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {
struct Registry {
    std::map<std::string, ButtonState, std::less<>> buttons;
    std::map<std::string, float, std::less<>> axes;
};
Registry& R() {
    InputSystem::Get();  // make sure someone clears the edges each frame
    static Registry r;
    return r;
}
const ButtonState* FindButton(std::string_view name) {
    auto& b = R().buttons;
    auto it = b.find(name);
    return it == b.end() ? nullptr : &it->second;
}
}  // namespace

void VirtualInput::SetButtonDown(std::string_view name) {
    detail::ApplyInput([n = std::string(name)] { R().buttons[n].Press(); });
}

void VirtualInput::SetButtonUp(std::string_view name) {
    detail::ApplyInput([n = std::string(name)] {
        // Looked up without operator[], so releasing a name that was never pressed creates no
        // button.
        auto& b = R().buttons;
        auto it = b.find(n);
        if (it != b.end()) it->second.Release();
    });
}

bool VirtualInput::GetButton(std::string_view name) {
    const ButtonState* b = FindButton(name);
    return b && b->held;
}
bool VirtualInput::GetButtonDown(std::string_view name) {
    const ButtonState* b = FindButton(name);
    return b && b->down;
}
bool VirtualInput::GetButtonUp(std::string_view name) {
    const ButtonState* b = FindButton(name);
    return b && b->up;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    detail::ApplyInput([n = std::string(name), value] { R().axes[n] = value; });
}

float VirtualInput::GetAxis(std::string_view name) {
    auto& a = R().axes;
    auto it = a.find(name);
    return it == a.end() ? 0.0f : it->second;
}

// Stays true after ReleaseAll, which zeroes axes but keeps their entries.
bool VirtualInput::HasAxis(std::string_view name) { return R().axes.count(name) > 0; }

void VirtualInput::ReleaseAll() {
    // The loops run when the change is applied, so they also reach buttons whose presses were
    // queued earlier.
    detail::ApplyInput([] {
        for (auto& [n, b] : R().buttons) b.Release();
        for (auto& [n, v] : R().axes) v = 0.0f;
    });
}

void VirtualInput::ClearEdges() {
    for (auto& [n, b] : R().buttons) b.ClearEdges();
}

// Clears at once, not through the queue; InputSystem::OnReset empties the queue first, so no older
// write brings an entry back.
void VirtualInput::Reset() {
    R().buttons.clear();
    R().axes.clear();
}

}  // namespace eng
