/*
 * Passes pointer events through the Selectable base first, then UpdateVisual, then the button's
 * own listener list, so listeners run after the visual update.
 */
#include "engine/ui/Button.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"

namespace eng {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData& e) {
    Selectable::OnPointerEnter(e);
    UpdateVisual();
    onPointerEnter.Invoke(e);
}

void Button::OnPointerExit(const PointerEventData& e) {
    Selectable::OnPointerExit(e);
    UpdateVisual();
    onPointerExit.Invoke(e);
}

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    UpdateVisual();
    onPointerDown.Invoke(e);
}

void Button::OnPointerUp(const PointerEventData& e) {
    Selectable::OnPointerUp(e);
    UpdateVisual();
    onPointerUp.Invoke(e);
}

// Uses the same interactable test as calls from code, so an onPointerUp listener that makes
// IsInteractable false also stops the click that follows.
void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Reflect(TypeBuilder<Button>& t) { t.Base<Selectable>(); }

}  // namespace eng
