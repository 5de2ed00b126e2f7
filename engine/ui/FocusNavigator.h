#pragma once
// FocusNavigator: menus without a pointer. Sitting on the root object of a canvas tree,
// it keeps one focused Selectable among those a tap could reach right now: active,
// interactable, on screen and not covered (EventSystem::PressTargetAt at its centre finds
// it). So the buttons of whatever is on top are the only ones in play, with no notion of
// panels here.
//
//   arrows, d-pad, left stick              move to the nearest reachable one that way
//                                          (held: repeats after kRepeatDelay)
//   Tab / Shift+Tab                        next / previous in reading order, wrapping
//   Enter, Space, gamepad A                press it (a Button's click, a Toggle's switch)
//   Escape, Backspace, gamepad B or Back   onCancel; the owner decides what closing means
//                                          (not while something covers every button here)
//
// The first key only shows the focus, on the reachable selectable nearest the screen's
// centre, so a stray Enter never presses anything. A pointer press hides it again. When
// the focused one stops being reachable (something opened over it, or it went away), the
// focus moves to the reachable one nearest to where it was.
//
// `frame` (optional, a child of this object) is laid around the focused rect each frame,
// moved above its siblings, and hidden while nothing has the focus.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

class RectTransform;
class Selectable;
template <class C> class TypeBuilder;

class FocusNavigator : public Component {
public:
    enum class Move { Left, Right, Up, Down, Next, Previous };

    static constexpr float kRepeatDelay = 0.4f;    // s before a held direction repeats
    static constexpr float kRepeatPeriod = 0.12f;  // s between repeats
    static constexpr float kStickThreshold = 0.5f;

    Handle<RectTransform> frame;
    float framePadding = 6.0f;  // canvas units around the focused rect
    // Asked every frame when set: false leaves the keys alone and hides the focus (a view
    // that plays with these keys itself, such as a game's HUD).
    std::function<bool()> enabledWhen;
    std::function<void()> onCancel;

    FocusNavigator();

    Selectable* focused() const;
    // The steps the keys take, for tests and tools. Navigate and Submit with nothing
    // focused only show the focus.
    void Navigate(Move move);
    void Submit();
    void Cancel();
    void ClearFocus();
    void Focus(Selectable* target);

    // Whether a tap at its centre would reach it now.
    static bool Reachable(const Selectable* s);
    // The reachable selectables under this object, in hierarchy order.
    void CollectReachable(std::vector<Selectable*>& out) const;

    static void Reflect(TypeBuilder<FocusNavigator>& t);

protected:
    void Update() override;
    void LateUpdate() override;

private:
    bool Enabled() const;
    int HeldDirection() const;  // 0 none, else 1 + Move
    void PlaceFrame();

    Handle<Selectable> focused_;
    bool showing_ = false;       // the player is on the keys; a lost focus is looked for again
    Vector2 lastCentre_;         // screen pixels; where a lost focus is looked for
    int heldDirection_ = 0;
    float repeatIn_ = 0.0f;
    std::vector<Selectable*> scratch_;  // reused: no allocation in a steady frame
};

}  // namespace eng
