#pragma once
// Button: fires onClick when a pointer is released over it after going down on it.
//
// Its pointer events are also offered as listener lists (onPointerDown, ...), and every
// component on the button's object that derives from PointerHandler gets the same
// events through its own OnPointerEnter/Exit/Down/Up hooks (a press-feedback effect
// needs nothing more than that).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class Button : public Selectable {
public:
    UIEvent<> onClick;
    UIEvent<const PointerEventData&> onPointerEnter, onPointerExit, onPointerDown, onPointerUp;

    // Clicks from code: fires onClick when interactable.
    void Press();

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    static void Reflect(TypeBuilder<Button>& t);
};

}  // namespace eng
