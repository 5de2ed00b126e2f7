#pragma once
// ScrollRect: moves its content inside a viewport by dragging and by the mouse wheel,
// and clips the content to the viewport (the ScrollRect's own rect when none is set).
//
// Normalised positions run 0..1: horizontal 0 shows the content's left edge, vertical 0
// its bottom edge and 1 its top. Clamped movement keeps the content covering the
// viewport; content smaller than the viewport stays at the top-left.
// Inertia keeps a flicked list gliding, in real time so it works in a paused game.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;

enum class MovementType { Unrestricted, Clamped };
ENG_UI_ENUM_FIELD(MovementType, "Unrestricted", "Clamped");

class ScrollRect : public Component, public PointerHandler {
public:
    ScrollRect() { SetPhases(Phase::LateUpdate); }
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40.0f;  // canvas units per wheel notch
    UIEvent<Vector2> onValueChanged;  // the normalised position

    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    void SetNormalizedPosition(Vector2 v);

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // The rect that clips the content.
    RectTransform* viewRect() const;
    // Content and view bounds in the view's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    unsigned PointerKinds() const override { return kPointerDrag | kPointerScroll; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<ScrollRect>& t);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    void SetNormalized(int axis, float v);
    // Moves the content by `delta` in view space, then keeps it in bounds.
    void MoveContent(Vector2 delta);
    Vector2 ClampOffset() const;  // view-space move that brings the content back in bounds
    void NotifyIfMoved();

    bool dragging_ = false;
    int64_t dragPointer_ = 0;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};  // content bounds' min corner, view space, at drag start
    Vector2 velocity_{};
    Vector2 lastNotified_{};
    bool hasNotified_ = false;
};

}  // namespace eng
