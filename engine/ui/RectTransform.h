#pragma once
// RectTransform: a Transform that is also a rectangle laid out inside its parent's.
//
// The rectangle hangs off two anchors, points given as fractions of the parent's rect
// (anchorMin, anchorMax). When they coincide the rect has a fixed size (sizeDelta);
// when they differ it stretches with the parent, sizeDelta adding to the span.
// anchoredPosition places the pivot relative to the point of the anchor box at the
// pivot's fraction. offsetMin / offsetMax are the lower-left and upper-right edges
// relative to the anchors: another view of the same numbers.
//
// The local position comes from the layout (it is rewritten whenever the rect or the
// parent's rect changes); setting the local position directly moves anchoredPosition
// to match. Local rotation and scale are the Transform's. A RectTransform keeps its
// anchored layout when re-parented.
//
// Coordinates: under a screen canvas, world space is screen pixels with the origin at
// the bottom-left (see Canvas.h).
//
// rect() is kept until a layout input changes anywhere in the UI (an anchor, pivot or
// size, a re-parenting, a rect made or destroyed): a steady interface reads every rect
// without working it out again. Moving a rect (anchoredPosition) keeps every rect.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

template <class C> class TypeBuilder;
class Canvas;
class RectTransform;
namespace detail {
struct UIParts;
const UIParts& PartsOf(const RectTransform* rt);
}  // namespace detail

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
    Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps anchoredPosition: the rect moves around its new pivot.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetOffsetMin(Vector2 v);  // moves the lower-left edge, the upper-right one stays
    void SetOffsetMax(Vector2 v);
    // Sets the rect's size along one axis, whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In local space: x, y of the lower-left corner relative to the pivot.
    Rect rect() const;
    // The parent's rect (zero at the origin when the parent is not a RectTransform).
    Rect parentRect() const;

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect screenRect() const;
    // Local space → screen pixels, through every RectTransform up to the root canvas.
    Matrix4x4 screenMatrix() const;
    Vector2 ScreenToLocalPoint(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The canvas whose tree holds this rect (the nearest root canvas above or here).
    Canvas* canvas() const;

    // Writes the local position the layout asks for, and lays out the children again
    // when the rect changed. The UI system runs it over every canvas each frame.
    void ApplyLayout(bool recurse);
    // Moves whenever any rect's layout input changes (see rect()).
    static uint64_t LayoutGeneration();

    static void Reflect(TypeBuilder<RectTransform>& t);

protected:
    void OnLocalChanged() override;

private:
    friend const detail::UIParts& detail::PartsOf(const RectTransform* rt);
    // The parent as a rectangle, or null; found again only after a layout input changed.
    const RectTransform* ParentRect() const;
    void Recompute() const;
    Vector2 AnchorReference() const;
    void Relayout();  // after a change of this rect's own fields

    // From content: keeps edges given as offsets when a later field changes the pivot
    // (content fields arrive in name order, "offsetMin" before "pivot").
    void SetPivotFromContent(Vector2 v);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{0.0f, 0.0f};  // a stretched rect fills its anchors unless told otherwise

    bool applying_ = false;
    bool offsetsFromContent_ = false;
    Vector2 contentOffsetMin_{}, contentOffsetMax_{};
    const Transform* laidOutParent_ = nullptr;
    Vector2 laidOutLocal_{};
    Vector2 laidOutCorner_{};
    Vector2 laidOutSize_{-1, -1};

    // rect() and the parent's rectangle as of layout generation `cachedEpoch_`.
    mutable uint64_t cachedEpoch_ = 0;
    mutable Rect rect_{};
    mutable const Transform* cachedParent_ = nullptr;
    mutable const RectTransform* parentRect_ = nullptr;
    // What the UI walk knows about this node (see UIWalk.h).
    mutable std::unique_ptr<detail::UIParts> parts_;
};

}  // namespace eng
