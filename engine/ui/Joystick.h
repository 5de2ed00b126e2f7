#pragma once
// Joystick: an on-screen stick. A finger pressed on this object's rect (the drag area)
// pulls the knob up to movementRange from the centre of the background; the offset,
// each axis -1..1, goes to the joystick registry under stickName and to the virtual
// axes horizontalAxis / verticalAxis. On release the knob returns to the centre and the
// axes to 0. The knob is expected to be anchored at the background's centre.
//
// With dynamicPosition the background jumps under the finger where it lands (anywhere
// in the drag area) and goes back home on release.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

template <class C> class TypeBuilder;
class RectTransform;

class Joystick : public Component, public PointerHandler {
public:
    Handle<RectTransform> knob;
    Handle<RectTransform> background;  // none: this object's rect
    float movementRange = 0.0f;        // canvas units; 0: half the background's smaller side
    float deadZone = 0.0f;             // fraction of the range that reads as 0
    bool dynamicPosition = false;
    std::string stickName = "Move";
    std::string horizontalAxis = "Horizontal";  // empty: not written
    std::string verticalAxis = "Vertical";

    Vector2 value() const { return value_; }
    bool isHeld() const { return held_; }

    unsigned PointerKinds() const override { return kPointerPress | kPointerDrag; }
    bool UseDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Joystick>& t);

protected:
    void OnDisable() override;

private:
    RectTransform* Base() const;
    void Follow(Vector2 screenPoint);
    void Release();
    void Write(Vector2 v);

    bool held_ = false;
    int64_t pointer_ = 0;
    Vector2 value_{};
    Vector2 home_{};  // background's anchored position before a dynamic move
};

}  // namespace eng
