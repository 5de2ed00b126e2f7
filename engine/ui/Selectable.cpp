/*
 * Derives one of four states from the enabled flags, the groups above and two pointer counters,
 * then tints the target graphic to match. The state is worked out afresh on each UpdateVisual, so
 * public fields can be written directly without telling the widget. While the UI walk lends its
 * node, group and graphic lookups read from that node instead of searching the object.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalk.h"

namespace eng {

ENG_UI_ENUM_FIELD_CODEC(Transition)

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled() || IsDestroying()) return false;
    if (walkNode_) return walkNode_->group.interactable;
    return GroupState::Of(gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Both counters are needed: a press dragged off the widget (down 1, inside 0) shows Normal,
    // and Pressed again if the pointer returns.
    if (isPointerDown() && isPointerInside()) return State::Pressed;
    if (isPointerInside()) return State::Highlighted;
    return State::Normal;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    if (walkNode_) return walkNode_->parts->graphics.empty() ? nullptr : walkNode_->parts->graphics.front();
    return GetComponent<Graphic>();
}

void Selectable::UpdateVisual() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = target();
    if (!g) return;
    Color c = normalColor;
    switch (currentState()) {
        case State::Normal: c = normalColor; break;
        case State::Highlighted: c = highlightedColor; break;
        case State::Pressed: c = pressedColor; break;
        case State::Disabled: c = disabledColor; break;
    }
    g->SetTint(c * colorMultiplier);
}

void Selectable::OnDisable() {
    // Counts left over from before would show the widget as highlighted or pressed when it is
    // enabled again.
    inside_ = down_ = 0;
    UpdateVisual();
}

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable);
    t.Field("transition", &Selectable::transition);
    t.Field("targetGraphic", &Selectable::targetGraphic);
    t.Field("normalColor", &Selectable::normalColor);
    t.Field("highlightedColor", &Selectable::highlightedColor);
    t.Field("pressedColor", &Selectable::pressedColor);
    t.Field("disabledColor", &Selectable::disabledColor);
    t.Field("colorMultiplier", &Selectable::colorMultiplier);
}

}  // namespace eng
