/*
 * Turns one pointer's press and drags into a stick value of length 0 to 1 and publishes it under
 * the configured names. OnPointerDown claims the pointer and may move the background under it,
 * Follow places the knob and works out the value, and Release puts everything back. Both Follow
 * and Release end in Write, so value_ and the published outputs change together.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/input/JoystickRegistry.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Joystick::Base() const {
    if (RectTransform* b = background.get()) return b;
    return dynamic_cast<RectTransform*>(transform());
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (held_) return;  // one finger drives the stick
    held_ = true;
    pointer_ = e.pointerId;
    RectTransform* b = Base();
    // Only a separate background is moved, never the object that carries the stick. Its place is
    // saved before the move so that Release can restore it.
    if (dynamicPosition && b && b != transform()) {
        home_ = b->anchoredPosition();
        // Move the background so its centre lands under the finger.
        Rect r = b->rect();
        Vector2 centreLocal{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Vector2 offset = b->ScreenToLocalPoint(e.position) - centreLocal;
        // The offset is in the background's own space but the anchored position is in its
        // parent's, so scale and rotation are applied: at scale 2, an offset of 10 moves it 20.
        Vector3 inParent = Matrix4x4::TRS({}, b->localRotation(), b->localScale()).MultiplyVector(Vector3(offset));
        b->SetAnchoredPosition(b->anchoredPosition() + Vector2{inParent.x, inParent.y});
    }
    Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (held_ && e.pointerId == pointer_) Release();
}

void Joystick::Follow(Vector2 p) {
    RectTransform* b = Base();
    if (!b) return;
    Rect r = b->rect();
    Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Vector2 offset = b->ScreenToLocalPoint(p) - centre;
    float range = movementRange > 0 ? movementRange : std::min(std::fabs(r.width), std::fabs(r.height)) * 0.5f;
    // Leaves before the division by range below.
    if (range <= 0) return;
    offset = Vector2::ClampMagnitude(offset, range);
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition(offset);
    Vector2 v = offset / range;
    float m = v.magnitude();
    // The cap at 0.99 keeps 1 - dz above zero in the rescaling.
    float dz = Mathf::Clamp(deadZone, 0.0f, 0.99f);
    // Beyond the dead zone the value grows from 0 instead of jumping: with a dead zone of 0.2, a
    // push of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5.
    if (m <= dz) v = {};
    else if (dz > 0) v = v * ((m - dz) / (1.0f - dz) / m);
    Write(v);
}

void Joystick::Release() {
    held_ = false;
    if (RectTransform* k = knob.get()) k->SetAnchoredPosition({});
    // The same condition as in OnPointerDown, because home_ is set only there.
    if (RectTransform* b = Base(); dynamicPosition && b && b != transform()) b->SetAnchoredPosition(home_);
    Write({});
}

// An empty name turns that output off; value_ is kept either way.
void Joystick::Write(Vector2 v) {
    value_ = v;
    if (!stickName.empty()) JoystickRegistry::SetRaw(stickName, v);
    if (!horizontalAxis.empty()) VirtualInput::SetAxis(horizontalAxis, v.x);
    if (!verticalAxis.empty()) VirtualInput::SetAxis(verticalAxis, v.y);
}

// Release clears held_, so a later OnPointerUp from the same finger is ignored.
void Joystick::OnDisable() {
    // A stick hidden under a finger must not keep the player walking.
    if (held_) Release();
}

void Joystick::Reflect(TypeBuilder<Joystick>& t) {
    t.Field("knob", &Joystick::knob);
    t.Field("background", &Joystick::background);
    t.Field("movementRange", &Joystick::movementRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("dynamicPosition", &Joystick::dynamicPosition);
    t.Field("stickName", &Joystick::stickName);
    t.Field("horizontalAxis", &Joystick::horizontalAxis);
    t.Field("verticalAxis", &Joystick::verticalAxis);
}

}  // namespace eng
