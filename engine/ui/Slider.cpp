/*
 * Turns pointer positions into values, and values into anchors for the fill and the handle. Value
 * changes go through Set, which clamps, compares, stores, redraws and then notifies. A press
 * claims the slider for one pointer and jumps to it; drags from other pointers are ignored until
 * release, drag end or disabling frees it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ENG_UI_ENUM_FIELD_CODEC(SliderDirection)

float Slider::Clamp(float v) const {
    // The bounds may be stored in either order, for instance min 10 and max 0, so they are sorted
    // before clamping.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    // NaN and infinity of either sign become the lower bound, so positive infinity does not mean
    // the maximum.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value_) return;
    // Stored before listeners run, so value() is current inside them, and a listener that sets the
    // same value again stops at the test above.
    value_ = v;
    UpdateVisual();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetNormalizedValue(float t) { Set(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(t)), true); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value itself did not move, but its place in the range did: 5 sits
    // at 0.5 in 0..10 and at 0.75 in -10..10, so the anchors need a refresh.
    UpdateVisual();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisual();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

void Slider::UpdateVisual() {
    Selectable::UpdateVisual();
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    // Replaces the coordinate along the slide axis and leaves the cross axis as given.
    auto with = [axis](Vector2 v, float x) {
        if (axis == 0) v.x = x;
        else v.y = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Reversed directions grow from the far end: at n = 0.25 the fill spans 0.75 to 1 along
        // the axis, otherwise 0 to 0.25.
        if (reversed()) mn = with(mn, 1.0f - n);
        else mx = with(mx, n);
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reversed() ? 1.0f - n : n;
        // Both anchors share one coordinate on the slide axis, so the handle stays at that point,
        // while it spans the whole parent across the axis.
        handle->SetAnchors(with({0, 0}, at), with({1, 1}, at));
    }
}

void Slider::FollowPointer(Vector2 p) {
    // The area the value spans: the handle's parent, else the fill's parent, else the slider.
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Rect r = area->rect();
    Vector2 local = area->ScreenToLocalPoint(p);
    float t = horizontal() ? Mathf::InverseLerp(r.xMin(), r.xMax(), local.x) : Mathf::InverseLerp(r.yMin(), r.yMax(), local.y);
    // Mirrors the fraction for reversed directions: a press a quarter of the way from the left on
    // a RightToLeft slider turns 0.25 into 0.75.
    if (reversed()) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base has already counted this press, so the matching release stays balanced even when
    // the press is refused here.
    if (!IsInteractable() || dragging_) return;
    dragging_ = true;
    dragPointer_ = e.pointerId;
    FollowPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (dragging_ && e.pointerId == dragPointer_ && IsInteractable()) FollowPointer(e.position);
}

void Slider::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void Slider::OnEndDrag(const PointerEventData& e) {
    if (e.pointerId == dragPointer_) dragging_ = false;
}

void Slider::OnDisable() {
    // OnPointerDown refuses presses while this is set, so a drag cut short by disabling could
    // otherwise block later ones.
    dragging_ = false;
    Selectable::OnDisable();
}

void Slider::Reflect(TypeBuilder<Slider>& t) {
    using S = Slider;
    t.Base<Selectable>();
    t.Field("fillRect", &S::fillRect);
    t.Field("handleRect", &S::handleRect);
    t.Field("direction", &S::direction);
    // Content fields arrive in name order (maxValue, minValue, value, wholeNumbers): each
    // setter re-clamps, so the value ends inside the final range.
    t.Property<float>("minValue", [](const S& s) { return s.minValue(); }, [](S& s, const float& v) { s.SetMinValue(v); });
    t.Property<float>("maxValue", [](const S& s) { return s.maxValue(); }, [](S& s, const float& v) { s.SetMaxValue(v); });
    t.Property<bool>("wholeNumbers", [](const S& s) { return s.wholeNumbers(); }, [](S& s, const bool& v) { s.SetWholeNumbers(v); });
    t.Property<float>("value", [](const S& s) { return s.value(); }, [](S& s, const float& v) { s.SetValueWithoutNotify(v); });
}

}  // namespace eng
