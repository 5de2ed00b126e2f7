#pragma once
// Steps the input layer with the frame: at the start of each frame it clears last
// frame's edges, then applies what arrived since (window events, scripted presses).
// It runs before every other system, so the UI sees this frame's pointer state.
#include "engine/core/Runtime.h"

namespace eng {

class InputSystem : public System {
public:
    // Registers with the runtime on first use.
    static InputSystem& Get();

    void BeginFrame() override;
    void EndFrame() override;
    void OnReset() override;
};

}  // namespace eng
