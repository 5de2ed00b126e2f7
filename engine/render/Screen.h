#pragma once
// The size of what is drawn into: the window's game area when one is open (its drawable,
// letterboxed to 4:3 when a landscape window is narrower than that), otherwise a
// virtual screen (1280x720 landscape by default) so headless runs lay out, aim and cull
// exactly as a windowed run of the same size would.
#include "engine/platform/Window.h"

namespace eng {

class Screen {
public:
    static int width();
    static int height();
    // Turns the window (or the virtual screen) to 720x1280 or 1280x720.
    static void SetOrientation(Orientation orientation);
    static Orientation orientation();
    // The virtual screen used while no window is open (tests, --headless).
    static void SetHeadlessSize(int width, int height);
};

}  // namespace eng
