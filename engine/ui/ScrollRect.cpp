/*
 * Scrolls a content rect behind a view rect by changing its anchored position. Both are measured
 * in the view's local space, and drag, wheel, glide and normalized setters all end in MoveContent,
 * which also applies the clamping. Dragging measures a velocity that LateUpdate uses to glide
 * after release. Listeners are told through NotifyIfMoved, which compares the normalized position
 * with the last one seen, so moves made from elsewhere are reported at the next late update.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_UI_ENUM_FIELD_CODEC(MovementType)

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

namespace {
Rect Bounds(const Vector3 (&c)[4]) { return Rect::Enclosing(c, 4); }
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
Vector2 MinOf(const Rect& r) { return {r.x, r.y}; }
Vector2 SizeOf(const Rect& r) { return {r.width, r.height}; }
}  // namespace

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return {};
    // Goes from content space to the screen and back into view space, so differences in scale or
    // rotation between the two are accounted for.
    Matrix4x4 toView = v->screenMatrix().inverse() * c->screenMatrix();
    Rect r = c->rect();
    Vector3 corners[4] = {toView.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), toView.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
                          toView.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), toView.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    return Bounds(corners);
}

float ScrollRect::horizontalNormalizedPosition() const {
    Rect b = ContentBounds(), v = ViewBounds();
    // Content that fits has no scroll range, and dividing by it would give zero or negative
    // divisors, so the answer is just one end or the other.
    if (b.width <= v.width) return v.xMin() > b.xMin() ? 1.0f : 0.0f;
    // 0 means the left edges meet, 1 the right edges. Content 300 wide in a view of 100, starting
    // 50 to its left, gives 50 / 200 = 0.25.
    return (v.xMin() - b.xMin()) / (b.width - v.width);
}

float ScrollRect::verticalNormalizedPosition() const {
    Rect b = ContentBounds(), v = ViewBounds();
    if (b.height <= v.height) return v.yMin() > b.yMin() ? 1.0f : 0.0f;
    // With y pointing up, 0 shows the bottom of the content and 1 the top.
    return (v.yMin() - b.yMin()) / (b.height - v.height);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

void ScrollRect::SetNormalized(int axis, float value) {
    Rect b = ContentBounds(), v = ViewBounds();
    float hidden = Get(SizeOf(b), axis) - Get(SizeOf(v), axis);
    if (hidden <= 0) return;  // everything shows: nothing to scroll
    if (movementType == MovementType::Clamped) value = Mathf::Clamp01(value);
    // Inverse of the getters. For a view from -50 to 50 and content 300 high, value 1 gives a new
    // minimum of -250, which puts the content's top at 50, level with the view's.
    float newMin = Get(MinOf(v), axis) - value * hidden;
    float d = newMin - Get(MinOf(b), axis);
    MoveContent(axis == 0 ? Vector2{d, 0} : Vector2{0, d});
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    if (delta.x != 0 || delta.y != 0) {
        // View space → the content's parent space, where anchoredPosition lives.
        Vector3 d = Vector3(delta);
        if (auto* parent = dynamic_cast<RectTransform*>(c->parent()); parent && parent != v)
            d = (parent->screenMatrix().inverse() * v->screenMatrix()).MultiplyVector(d);
        c->SetAnchoredPosition(c->anchoredPosition() + Vector2{d.x, d.y});
    }
    if (movementType == MovementType::Clamped) {
        // Measured after the move, and even for a zero delta, so content that has changed size is
        // pulled back too.
        Vector2 fix = ClampOffset();
        if (fix.x != 0 || fix.y != 0) {
            // Stops the glide just on the axis that hit an edge; the other goes on.
            if (fix.x != 0) velocity_.x = 0;
            if (fix.y != 0) velocity_.y = 0;
            Vector3 d = Vector3(fix);
            if (auto* parent = dynamic_cast<RectTransform*>(c->parent()); parent && parent != v)
                d = (parent->screenMatrix().inverse() * v->screenMatrix()).MultiplyVector(d);
            c->SetAnchoredPosition(c->anchoredPosition() + Vector2{d.x, d.y});
        }
    }
}

Vector2 ScrollRect::ClampOffset() const {
    Rect b = ContentBounds(), v = ViewBounds();
    Vector2 fix{};
    if (horizontal) {
        // With a view from 0 to 100, content from 20 to 320 leaves a gap of 20 on the left, so the
        // fix is -20. Content wider than the view can't leave gaps on both sides, so one
        // correction per axis is enough.
        if (b.width <= v.width) fix.x = v.xMin() - b.xMin();  // pinned left
        else if (b.xMin() > v.xMin()) fix.x = v.xMin() - b.xMin();
        else if (b.xMax() < v.xMax()) fix.x = v.xMax() - b.xMax();
    }
    if (vertical) {
        if (b.height <= v.height) fix.y = v.yMax() - b.yMax();  // pinned top
        else if (b.yMin() > v.yMin()) fix.y = v.yMin() - b.yMin();
        else if (b.yMax() < v.yMax()) fix.y = v.yMax() - b.yMax();
    }
    return fix;
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* v = viewRect();
    // A second pointer can't take over a drag in progress.
    if (!v || !content || dragging_) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    // Taking hold of gliding content stops it.
    velocity_ = {};
    pointerStart_ = v->ScreenToLocalPoint(e.pressPosition);  // the list stays under the finger from the press on
    contentStart_ = MinOf(ContentBounds());
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || e.pointerId != dragPointer_) return;
    RectTransform* v = viewRect();
    if (!v) return;
    Vector2 moved = v->ScreenToLocalPoint(e.position) - pointerStart_;
    if (!horizontal) moved.x = 0;
    if (!vertical) moved.y = 0;
    Vector2 before = MinOf(ContentBounds());
    // The target is counted from the start of the drag, not added up from event deltas, so
    // rounding and clamped moves don't build up as drift from the finger.
    Vector2 target = contentStart_ + moved;
    MoveContent(target - before);
    float dt = Time::unscaledDeltaTime();
    if (dt > 0) {
        // Read again after MoveContent, so the velocity reflects the distance really covered after
        // clamping.
        Vector2 now = MinOf(ContentBounds());
        Vector2 v1 = (now - before) / dt;
        // Smooths out uneven events: at 60 frames a second the new sample weighs about 0.17, and
        // from 0.1 s upward it replaces the old velocity.
        velocity_ = Vector2::Lerp(velocity_, v1, std::min(1.0f, dt * 10.0f));
    }
    NotifyIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEventData& e) {
    // The velocity is left as it is for LateUpdate to glide on.
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    Vector2 d = e.scrollDelta;
    // A vertical-only list scrolls with either wheel axis, and so does a horizontal one.
    if (vertical && !horizontal) {
        // The stronger wheel axis wins, so a sideways wheel also drives a vertical list.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    } else if (horizontal && !vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    // Wheel away from the user shows what is above: the content moves down.
    MoveContent({d.x * scrollSensitivity, -d.y * scrollSensitivity});
    velocity_ = {};
    NotifyIfMoved();
}

void ScrollRect::LateUpdate() {
    if (!dragging_ && inertia && (velocity_.x != 0 || velocity_.y != 0)) {
        float dt = Time::unscaledDeltaTime();
        MoveContent(velocity_ * dt);
        // The rate is the fraction of speed left after one second, whatever the frame rate: 0.1
        // takes 1000 units per second down to 100.
        velocity_ *= std::pow(Mathf::Clamp01(decelerationRate), dt);
        // Decay alone would only creep towards zero, so the glide is ended below 1 unit per
        // second.
        if (velocity_.magnitude() < 1.0f) velocity_ = {};
    } else if (!inertia && !dragging_) {
        velocity_ = {};
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    Vector2 n = normalizedPosition();
    if (hasNotified_ && n == lastNotified_) return;
    bool first = !hasNotified_;
    hasNotified_ = true;
    // Stored before the listeners run, so a listener that scrolls again is compared with the
    // position it was just given.
    lastNotified_ = n;
    if (!first) onValueChanged.Invoke(n);  // the first look only sets the baseline
}

void ScrollRect::OnDisable() {
    // Ends the drag here, so a new one can begin after enabling even if no end event arrived.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content);
    t.Field("viewport", &ScrollRect::viewport);
    t.Field("horizontal", &ScrollRect::horizontal);
    t.Field("vertical", &ScrollRect::vertical);
    t.Field("movementType", &ScrollRect::movementType);
    t.Field("inertia", &ScrollRect::inertia);
    t.Field("decelerationRate", &ScrollRect::decelerationRate);
    t.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

}  // namespace eng
