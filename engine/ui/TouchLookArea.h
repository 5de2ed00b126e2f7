#pragma once
// TouchLookArea: a finger dragged across this rect turns the view. Each frame the
// motion it saw (screen pixels × sensitivity) goes to the virtual axes horizontalAxis /
// verticalAxis, like mouse motion does for "Mouse X" / "Mouse Y"; 0 on frames without
// motion. One finger at a time, the first one down.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

template <class C> class TypeBuilder;

class TouchLookArea : public Component, public PointerHandler {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f;  // axis units per pixel, as for the mouse
    bool invertY = false;

    bool isHeld() const { return held_; }
    // The motion written for this frame (axis units).
    Vector2 lastDelta() const { return written_; }

    unsigned PointerKinds() const override { return kPointerPress | kPointerDrag; }
    bool UseDragThreshold() const override { return false; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // Writes the motion gathered this frame (the UI system calls it after pointers).
    void Flush();
    // Every enabled look area's Flush.
    static void FlushAll();

    static void Reflect(TypeBuilder<TouchLookArea>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool held_ = false;
    int64_t pointer_ = 0;
    Vector2 gathered_{};
    Vector2 written_{};
};

}  // namespace eng
