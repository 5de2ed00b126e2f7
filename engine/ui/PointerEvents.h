#pragma once
// Pointer events: what the EventSystem sends to UI components.
//
// A component takes part by also deriving from PointerHandler. The EventSystem finds,
// for each kind of event, the nearest object (the one under the pointer or an ancestor)
// with an enabled handler that wants that kind, and sends the event to EVERY such
// handler on that object: a Button and a press-feedback component on the same object
// both get OnPointerDown. An object whose Selectable is not interactable takes the
// event and does nothing with it (it still sits over what is behind it).
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

// Pointer ids: the mouse, scripted taps, and touches by finger id (>= 0).
inline constexpr int64_t kMousePointerId = -1;
inline constexpr int64_t kTapPointerId = -100;

struct PointerEventData {
    int64_t pointerId = kMousePointerId;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // since the last event of this pointer
    Vector2 pressPosition;  // where it went down
    Vector2 scrollDelta;    // wheel notches (OnScroll)
    bool dragging = false;
    Handle<GameObject> pressTarget;  // the object that took OnPointerDown
    Handle<GameObject> hovered;      // the object the pointer is over
};

// Which events a handler wants; the EventSystem looks for each kind separately, so a
// button inside a scroll view takes the press while the scroll view takes the drag.
enum PointerKind : unsigned {
    kPointerPress = 1,   // down, up, click
    kPointerHover = 2,   // enter, exit
    kPointerDrag = 4,    // begin drag, drag, end drag
    kPointerScroll = 8,  // wheel
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual unsigned PointerKinds() const { return kPointerPress | kPointerHover; }
    // Drags normally start once the pointer moved a few pixels (so a tap on a list item
    // is not a scroll); sticks and sliders follow the finger from the first pixel.
    virtual bool UseDragThreshold() const { return true; }

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the same object it went down on.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

}  // namespace eng
