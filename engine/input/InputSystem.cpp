#include "engine/input/InputSystem.h"

#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputState.h"
#include "engine/input/JoystickRegistry.h"
#include "engine/input/VirtualInput.h"

namespace eng {

namespace {
struct FrameQueue {
    bool inFrame = false;
    std::vector<std::function<void()>> pending;
};
FrameQueue& Q() {
    static FrameQueue q;
    return q;
}
}  // namespace

namespace detail {
bool InputInFrame() { return Q().inFrame; }

void ApplyInput(std::function<void()> fn) {
    InputSystem::Get();
    if (Q().inFrame) fn();
    else Q().pending.push_back(std::move(fn));
}

void ApplyInputNextFrame(std::function<void()> fn) {
    InputSystem::Get();
    if (Q().inFrame) {
        Q().pending.push_back(std::move(fn));
    } else {
        // Between frames "next frame" is the one after the coming one.
        Q().pending.push_back([f = std::move(fn)]() mutable { ApplyInputNextFrame(std::move(f)); });
    }
}
}  // namespace detail

InputSystem& InputSystem::Get() {
    // Never destroyed, like the runtime it is registered with.
    static InputSystem* s = [] {
        auto* sys = new InputSystem();
        Runtime::Get().Install(SystemSlot::Input, sys);
        return sys;
    }();
    return *s;
}

void InputSystem::BeginFrame() {
    auto& q = Q();
    q.inFrame = true;
    detail::ClearDeviceFrame();
    VirtualInput::ClearEdges();
    // Swapped out first: changes queued while these run belong to the next frame.
    std::vector<std::function<void()>> now;
    now.swap(q.pending);
    for (auto& fn : now) fn();
    detail::FinishDeviceFrame(Time::unscaledDeltaTime());
    JoystickRegistry::Step(Time::unscaledDeltaTime());
}

void InputSystem::EndFrame() { Q().inFrame = false; }

void InputSystem::OnReset() {
    Q().pending.clear();
    Q().inFrame = false;
    detail::ResetDevice();
    VirtualInput::Reset();
    JoystickRegistry::Reset();
}

}  // namespace eng
