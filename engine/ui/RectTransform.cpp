/*
 * Turns anchors, pivot, anchored position and size into a rect and a local position, and turns
 * outside moves of the local position back into an anchored position. A global generation number
 * guards the cached rects: a change of layout input raises it, and each rect recomputes itself
 * from its parent when next read. ApplyLayout pushes positions down the tree, while OnLocalChanged
 * handles changes coming from the Transform side; a flag keeps the first from triggering the
 * second. Screen-space queries go through a matrix built up the chain of parent rects.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIWalk.h"

namespace eng {

namespace {
// Moves whenever any rect's layout input changes; a cached rect of an older generation is
// worked out again when read. Starts at 1 so a new rect (generation 0) is never current.
uint64_t g_layoutEpoch = 1;
// Raising one number makes every cached rect stale without walking the tree. The setters therefore
// return early on an equal value, which spares the whole UI a recomputation.
void LayoutInputChanged() { ++g_layoutEpoch; }
}  // namespace

RectTransform::RectTransform() { LayoutInputChanged(); }
uint64_t RectTransform::LayoutGeneration() { return g_layoutEpoch; }
// A child may still hold this rect as its cached parent.
RectTransform::~RectTransform() { LayoutInputChanged(); }

// ---- fields ---------------------------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 v) {
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    Relayout();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
    if (pivot_ == v) return;
    pivot_ = v;
    Relayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Cleared before the equality test, so even setting the same value ends the hold of offsets
    // read from content, and a later pivot change no longer restores them.
    offsetsFromContent_ = false;
    if (anchoredPosition_ == v) return;
    anchoredPosition_ = v;
    ApplyLayout(false);  // moves the rect; no rect changes size or shape
}

void RectTransform::SetSizeDelta(Vector2 v) {
    offsetsFromContent_ = false;
    if (sizeDelta_ == v) return;
    sizeDelta_ = v;
    Relayout();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    // The size shrinks by the shift and the pivot point moves by the part that keeps the opposite
    // edge still. With pivot 0.5, size 100 and edges -50 and 50, a new minimum of -30 gives size
    // 80 and position +10, so the edges are -30 and 50.
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // Mirror of SetOffsetMin: the pivot's own fraction of the shift keeps the lower-left edge in
    // place.
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = parentRect();
    Vector2 s = sizeDelta_;
    // Takes off the span the anchors already give: size 300 in a parent 400 wide with anchors 0
    // and 1 needs a sizeDelta of -100.
    if (axis == Axis::Horizontal) s.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    else s.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(s);
}

void RectTransform::SetPivotFromContent(Vector2 v) {
    SetPivot(v);
    // Changing the pivot under a fixed position and size shifts both edges, so edges that came
    // from content are set again. The offset setters leave the flag on, so this also works for a
    // further pivot change.
    if (!offsetsFromContent_) return;
    SetOffsetMin(contentOffsetMin_);
    SetOffsetMax(contentOffsetMax_);
}

// ---- geometry -------------------------------------------------------------------------------

const RectTransform* RectTransform::ParentRect() const {
    // The parent is compared as well as the generation, so a read just after re-parenting can't
    // return the old parent's data.
    if (cachedEpoch_ != g_layoutEpoch || cachedParent_ != parent()) Recompute();
    return parentRect_;
}

void RectTransform::Recompute() const {
    cachedParent_ = parent();
    parentRect_ = dynamic_cast<const RectTransform*>(cachedParent_);
    // Reading the parent's rect may recompute it in turn, so stale ancestors are brought up to
    // date from the top down.
    Rect pr = parentRect_ ? parentRect_->rect() : Rect{};
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    // The pivot is the local origin: width 200 with pivot 0.25 puts the left edge at -50.
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    cachedEpoch_ = g_layoutEpoch;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = ParentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    if (cachedEpoch_ != g_layoutEpoch || cachedParent_ != parent()) Recompute();
    return rect_;
}

Vector2 RectTransform::AnchorReference() const {
    Rect pr = parentRect();
    // The point in the parent's local space from which anchoredPosition is measured. For a parent
    // 400 wide with x = -200, anchors 0 and 1 and pivot 0.25, it is -100.
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

Matrix4x4 RectTransform::screenMatrix() const {
    // Only the RectTransform chain counts: a screen canvas ignores what it hangs under.
    Matrix4x4 m = Matrix4x4::TRS(localPosition(), localRotation(), localScale());
    // Each parent is multiplied on the left, so a point passes through the nearest parent first.
    // The walk ends at the first parent that isn't a RectTransform.
    for (const RectTransform* t = ParentRect(); t; t = t->ParentRect())
        m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * m;
    return m;
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    Rect r = rect();
    Matrix4x4 m = screenMatrix();
    corners[0] = m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0});
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    return Rect::Enclosing(c, 4);
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
    Vector3 p = screenMatrix().inverse().MultiplyPoint3x4(Vector3(screenPoint));
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    // Testing in local space follows the rotated shape, whereas screenRect would include the empty
    // corners around it.
    return rect().Contains(ScreenToLocalPoint(screenPoint));
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Doesn't stop at the first hit: each canvas higher up replaces the last, so the outermost one
    // is returned.
    for (const Transform* t = this; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

// ---- layout ---------------------------------------------------------------------------------

void RectTransform::ApplyLayout(bool recurse) {
    Vector2 target = AnchorReference() + anchoredPosition_;
    Vector3 lp = localPosition();
    laidOutParent_ = parent();
    if (lp.x != target.x || lp.y != target.y) {
        // The flag makes OnLocalChanged ignore this write; otherwise it would see the layout's own
        // result as a move from outside. The z value is kept.
        applying_ = true;
        SetLocalPosition({target.x, target.y, lp.z});
        applying_ = false;
    }
    laidOutLocal_ = target;
    Rect r = rect();
    Vector2 corner{r.x, r.y}, size{r.width, r.height};
    // Children hang off this rect's corner and size: only a change there moves them.
    bool moved = !(corner == laidOutCorner_ && size == laidOutSize_);
    laidOutCorner_ = corner;
    laidOutSize_ = size;
    // Without recurse, the descent stops at rects whose corner and size held; with it, the whole
    // subtree is visited.
    if (!recurse && !moved) return;
    for (const auto& c : detail::PartsOf(this).children)
        if (c.rect) c.rect->ApplyLayout(recurse);
}

void RectTransform::Relayout() {
    // Must come before ApplyLayout, which would otherwise read rects cached under the old inputs.
    LayoutInputChanged();
    ApplyLayout(false);
}

void RectTransform::OnLocalChanged() {
    if (applying_) return;
    if (parent() != laidOutParent_) {
        LayoutInputChanged();  // a new parent rect
        ApplyLayout(false);    // re-parented: the anchored layout wins
        return;
    }
    Vector3 lp = localPosition();
    if (lp.x == laidOutLocal_.x && lp.y == laidOutLocal_.y) return;  // rotation or scale only
    // Inverse of ApplyLayout: with the reference at x = 100, a local x of 130 gives an anchored x
    // of 30. Rects don't depend on this value, so the generation stays.
    anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
    laidOutLocal_ = {lp.x, lp.y};
}

// ---- reflection -----------------------------------------------------------------------------

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    using R = RectTransform;
    t.Property<Vector2>("anchorMin", [](const R& r) { return r.anchorMin(); }, [](R& r, const Vector2& v) { r.SetAnchorMin(v); });
    t.Property<Vector2>("anchorMax", [](const R& r) { return r.anchorMax(); }, [](R& r, const Vector2& v) { r.SetAnchorMax(v); });
    t.Property<Vector2>("pivot", [](const R& r) { return r.pivot(); }, [](R& r, const Vector2& v) { r.SetPivotFromContent(v); });
    t.Property<Vector2>("anchoredPosition", [](const R& r) { return r.anchoredPosition(); },
                        [](R& r, const Vector2& v) { r.SetAnchoredPosition(v); });
    t.Property<Vector2>("sizeDelta", [](const R& r) { return r.sizeDelta(); }, [](R& r, const Vector2& v) { r.SetSizeDelta(v); });
    // Offsets are written back as well, so reading a file and writing it again keeps
    // either way of giving the rect; when a file gives both, the offsets win.
    t.Property<Vector2>("offsetMin", [](const R& r) { return r.offsetMin(); }, [](R& r, const Vector2& v) {
        // The first offset read also records the opposite edge as it stands, so
        // SetPivotFromContent has a full pair to restore. When the second offset arrives the flag
        // is already set, and the first one's stored value is kept.
        if (!r.offsetsFromContent_) r.contentOffsetMax_ = r.offsetMax();
        r.offsetsFromContent_ = true;
        r.contentOffsetMin_ = v;
        r.SetOffsetMin(v);
    });
    t.Property<Vector2>("offsetMax", [](const R& r) { return r.offsetMax(); }, [](R& r, const Vector2& v) {
        if (!r.offsetsFromContent_) r.contentOffsetMin_ = r.offsetMin();
        r.offsetsFromContent_ = true;
        r.contentOffsetMax_ = v;
        r.SetOffsetMax(v);
    });
}

}  // namespace eng
