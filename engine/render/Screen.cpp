/*
 * Answers size and orientation queries from the open window, or from one stored virtual size when
 * there is none. The window is looked up on each call, so results can change as it opens or
 * closes.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace eng {
namespace {
struct Virtual {
    int width = Window::kLongSide;
    int height = Window::kShortSide;
};
// Built on first use, so it is ready even for calls made during static initialisation.
Virtual& V() {
    static Virtual v;
    return v;
}
}  // namespace

int Screen::width() {
    if (Window* w = Window::Current()) return w->gameArea().width;
    return V().width;
}

int Screen::height() {
    if (Window* w = Window::Current()) return w->gameArea().height;
    return V().height;
}

void Screen::SetOrientation(Orientation orientation) {
    bool portrait = orientation == Orientation::Portrait;
    // The virtual screen turns too, so a window opened later starts the same way round.
    V().width = portrait ? Window::kShortSide : Window::kLongSide;
    V().height = portrait ? Window::kLongSide : Window::kShortSide;
    if (Window* w = Window::Current()) w->SetOrientation(orientation);
}

Orientation Screen::orientation() {
    if (Window* w = Window::Current()) return w->GetOrientation();
    // A square virtual screen counts as landscape.
    return V().height > V().width ? Orientation::Portrait : Orientation::Landscape;
}

// The lower bound keeps both sides positive: 0 becomes 1.
void Screen::SetHeadlessSize(int width, int height) {
    V().width = std::clamp(width, 1, 16384);
    V().height = std::clamp(height, 1, 16384);
}

}  // namespace eng
