#pragma once
// EventSystem: routes pointers (the mouse's left button, each touch) to UI widgets.
//
// A pointer hits the top-most raycast target under it: canvases by sortingOrder,
// within one canvas the later-drawn graphic. Inactive objects, disabled graphics,
// graphics with raycastTarget off, subtrees under a CanvasGroup with blocksRaycasts off
// and anything clipped away are passed through; everything else stops the pointer,
// whether or not it reacts (a panel's background keeps taps off the world behind it).
// From the hit, each kind of event goes to the nearest object up the hierarchy that
// handles it (see PointerEvents.h); an object whose Selectable is not interactable
// (itself, or through a CanvasGroup above) swallows the event.
//
// A click is sent on release when the pointer is over the object that took the press.
// A drag starts once the pointer has moved kDragThreshold pixels (at once for sticks
// and sliders); when the drag goes to another object than the press (a list under a
// button), the press is let go without a click.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Canvas;
class Graphic;

struct UIRaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
};

class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // pixels

    // Every raycast target under the point, top-most first.
    static void RaycastAll(Vector2 screenPoint, std::vector<UIRaycastHit>& out);
    // The object of the top-most raycast target under the point; null over nothing.
    static GameObject* PointerAt(Vector2 screenPoint);
    // The object that would take a press at the point (PointerAt, then up to a handler).
    static GameObject* PressTargetAt(Vector2 screenPoint);

    // Taps an object as a finger would, at the centre of its rect, now (press and
    // release go through the same routing as real pointers). Returns "" on success, or
    // why the tap could not reach it: not active, not visible, not interactable, off
    // screen or clipped, or covered by another raycast target.
    static std::string Tap(GameObject* target);
    // Taps whatever is at a screen point; "" when something took it.
    static std::string TapAt(Vector2 screenPoint);

    // Whether the pointer (kMousePointerId or a finger id) is over a raycast target as of
    // this frame's processing; game code skips firing on taps that land on the UI.
    static bool IsPointerOverUI(int64_t pointerId);
    static bool IsPointerOverAnyUI();

    // ---- driven by UISystem
    // Reads this frame's mouse and touches from Input and sends the events.
    static void Process();
    // Drops every pointer's state (between tests).
    static void Reset();
};

}  // namespace eng
