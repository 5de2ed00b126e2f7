#pragma once
// When input changes take effect.
//
// Edges (down / up this frame) are cleared at the start of every frame, so a change made
// between two frames (an event from the window, a script pressing a key) is held back
// and applied right after the clearing, where the next frame's code sees it. A change
// made inside a frame (an on-screen button pressed while the UI processes pointers)
// applies at once. Every writer of input state goes through ApplyInput.
#include <functional>

namespace eng::detail {

// Runs fn now when inside a frame, else at the start of the next frame.
void ApplyInput(std::function<void()> fn);
// Runs fn at the start of the frame after the one in progress (or after the next one,
// when called between frames): the release half of a simulated press.
void ApplyInputNextFrame(std::function<void()> fn);
bool InputInFrame();

}  // namespace eng::detail
