#pragma once
// Selectable: the base of widgets a pointer works (Button, Toggle, Slider): whether it
// takes input, and the colour tint its target graphic shows for each state.
//
// The tint multiplies the target graphic's colour (which game code may keep setting);
// interactable false, or a CanvasGroup above with interactable false, shows the
// disabled colour and makes the widget ignore pointers (they still stop at it).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;
class UISystem;
namespace detail {
struct UINode;
}  // namespace detail

enum class Transition { None, ColorTint };
ENG_UI_ENUM_FIELD(Transition, "None", "ColorTint");

class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Handle<Graphic> targetGraphic;  // none: the Graphic on this object
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;

    // interactable, enabled and active, and every CanvasGroup above allows it.
    bool IsInteractable() const;
    bool isPointerInside() const { return inside_ > 0; }
    bool isPointerDown() const { return down_ > 0; }
    State currentState() const;
    Graphic* target() const;

    // Shows the current state (the UI system calls it every frame before drawing).
    virtual void UpdateVisual();

    void OnPointerEnter(const PointerEventData&) override { ++inside_; }
    void OnPointerExit(const PointerEventData&) override { inside_ = inside_ > 0 ? inside_ - 1 : 0; }
    void OnPointerDown(const PointerEventData&) override { ++down_; }
    void OnPointerUp(const PointerEventData&) override { down_ = down_ > 0 ? down_ - 1 : 0; }

    static void Reflect(TypeBuilder<Selectable>& t);

protected:
    void OnEnable() override { UpdateVisual(); }
    void OnDisable() override;

private:
    friend class UISystem;
    // The UI walk's view of this node (its groups, its graphics), lent for the length of
    // an UpdateVisual call it makes, so the call need not look them up again.
    const detail::UINode* walkNode_ = nullptr;
    int inside_ = 0;  // pointers over it
    int down_ = 0;    // pointers pressing it
};

}  // namespace eng
