/*
 * Turns pointer presses into down and up calls on VirtualInput, with one pointer owning the press
 * until it lifts.
 */
#include "engine/ui/VirtualButton.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/input/VirtualInput.h"

namespace eng {

void VirtualButton::OnPointerDown(const PointerEventData& e) {
    if (held_) return;
    held_ = true;
    pointer_ = e.pointerId;
    VirtualInput::SetButtonDown(buttonName);
}

void VirtualButton::OnPointerUp(const PointerEventData& e) {
    // Another finger's release must not end the owner's press.
    if (!held_ || e.pointerId != pointer_) return;
    held_ = false;
    VirtualInput::SetButtonUp(buttonName);
}

// Releases a press still held, so disabling doesn't leave the named button down.
void VirtualButton::OnDisable() {
    if (!held_) return;
    held_ = false;
    VirtualInput::SetButtonUp(buttonName);
}

void VirtualButton::Reflect(TypeBuilder<VirtualButton>& t) { t.Field("buttonName", &VirtualButton::buttonName); }

}  // namespace eng
