/*
 * Sums one finger's drag motion and writes the scaled sum to virtual axes. The pointer handlers
 * only gather; Flush writes and empties the sum. Enabled areas add themselves to a shared list,
 * which FlushAll goes through.
 */
#include "engine/ui/TouchLookArea.h"

#include <algorithm>
#include <vector>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/input/VirtualInput.h"

namespace eng {

namespace {
std::vector<TouchLookArea*>& Areas() {
    static std::vector<TouchLookArea*> v;
    return v;
}
}  // namespace

void TouchLookArea::OnEnable() {
    auto& v = Areas();
    // An area listed twice would be flushed twice, and the second pass would overwrite the motion
    // with zero.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void TouchLookArea::OnDisable() {
    held_ = false;
    // Emptied before Flush, so motion not yet written is dropped.
    gathered_ = {};
    Flush();  // zero what was last written
    auto& v = Areas();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TouchLookArea::OnPointerDown(const PointerEventData& e) {
    if (held_) return;
    held_ = true;
    pointer_ = e.pointerId;
}

void TouchLookArea::OnDrag(const PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) gathered_ += e.delta;
}

void TouchLookArea::OnPointerUp(const PointerEventData& e) {
    // Motion gathered before the release is kept for the next Flush, so a quick swipe is not lost.
    if (held_ && e.pointerId == pointer_) held_ = false;
}

void TouchLookArea::Flush() {
    Vector2 d = gathered_ * sensitivity;
    if (invertY) d.y = -d.y;
    gathered_ = {};
    // Idle areas stay quiet, so two areas sharing axis names do not overwrite each other.
    if (d == Vector2{} && written_ == Vector2{}) return;
    // Remembering the last write gives one closing zero: 20 pixels at 0.1 write 2, the next idle
    // Flush writes 0, and later ones write nothing.
    written_ = d;
    if (!horizontalAxis.empty()) VirtualInput::SetAxis(horizontalAxis, d.x);
    if (!verticalAxis.empty()) VirtualInput::SetAxis(verticalAxis, d.y);
}

void TouchLookArea::FlushAll() {
    auto copy = Areas();
    for (TouchLookArea* a : copy) a->Flush();
}

void TouchLookArea::Reflect(TypeBuilder<TouchLookArea>& t) {
    t.Field("horizontalAxis", &TouchLookArea::horizontalAxis);
    t.Field("verticalAxis", &TouchLookArea::verticalAxis);
    t.Field("sensitivity", &TouchLookArea::sensitivity);
    t.Field("invertY", &TouchLookArea::invertY);
}

}  // namespace eng
