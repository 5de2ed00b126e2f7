/*
 * Turns key, stick and gamepad input into a focus that moves among the selectables under one
 * object. Update first mends or drops the focus, then passes input to Navigate, Submit and Cancel.
 * Each of these tests reachability again when called, because an earlier step in the same frame
 * may have opened or closed something. LateUpdate then lays the frame around the result. All
 * distances are in screen pixels, and scratch_ is refilled by each search, so its contents mean
 * nothing between calls.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace eng {

namespace {

// An object with a plain transform gets an empty rect, which Reachable then turns down for its
// size.
Rect ScreenRectOf(const Selectable* s) {
    auto* rt = dynamic_cast<const RectTransform*>(s->transform());
    return rt ? rt->screenRect() : Rect{};
}

// Depth first, an object before its children, which gives the hierarchy order. An inactive object
// ends the walk for its whole subtree.
void Collect(GameObject* go, std::vector<Selectable*>& out) {
    if (!go->activeInHierarchy()) return;
    for (const auto& c : go->components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && FocusNavigator::Reachable(s)) out.push_back(s);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), out);
}

// Null for an empty list. The strict comparison lets the earlier candidate win a tie.
Selectable* Nearest(const std::vector<Selectable*>& candidates, Vector2 point) {
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : candidates) {
        float d = Vector2::Distance(ScreenRectOf(s).center(), point);
        if (d < bestDistance) bestDistance = d, best = s;
    }
    return best;
}

// The gap between two spans, 0 when they overlap.
float Gap(float aMin, float aMax, float bMin, float bMax) { return std::max({0.0f, bMin - aMax, aMin - bMax}); }

// The nearest candidate whose centre lies that way; the distance across the direction
// counts double, and a candidate in the same row (or column) has none.
Selectable* Toward(const std::vector<Selectable*>& candidates, const Selectable* from, FocusNavigator::Move move) {
    const Rect a = ScreenRectOf(from);
    const Vector2 c = a.center();
    const bool horizontal = move == FocusNavigator::Move::Left || move == FocusNavigator::Move::Right;
    // Screen y grows upward, so Up and Right are the positive directions and `along` comes out
    // positive for whatever lies that way.
    const float sign = (move == FocusNavigator::Move::Right || move == FocusNavigator::Move::Up) ? 1.0f : -1.0f;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : candidates) {
        if (s == from) continue;
        const Rect b = ScreenRectOf(s);
        const Vector2 d = b.center() - c;
        const float along = sign * (horizontal ? d.x : d.y);
        // Half a pixel of slack keeps rounding from making a neighbour with the same centre line
        // count as lying that way.
        if (along <= 0.5f) continue;
        const float across = horizontal ? Gap(a.yMin(), a.yMax(), b.yMin(), b.yMax())
                                        : Gap(a.xMin(), a.xMax(), b.xMin(), b.xMax());
        // A candidate 100 pixels along with a 30 pixel gap across scores 160 and loses to one 150
        // along in the same row, which scores 150.
        const float score = along + 2.0f * across;
        if (score < bestScore) bestScore = score, best = s;
    }
    return best;
}

// Top to bottom in rows (centres within half the smaller height share a row), each row
// left to right.
void ReadingOrder(std::vector<Selectable*>& list) {
    // Rows can only be cut from a list already ordered by height, so this sort has to come first.
    // Larger y is higher on the screen.
    std::stable_sort(list.begin(), list.end(), [](Selectable* a, Selectable* b) {
        return ScreenRectOf(a).center().y > ScreenRectOf(b).center().y;
    });
    for (size_t start = 0; start < list.size();) {
        // Each row is measured from its first, highest member and not from the previous one, so a
        // staircase does not melt into one row. With heights of 40 and centres at 300, 285 and
        // 270, the second joins the first (15 is within 20) and the third starts a new row (30 is
        // not).
        const Rect first = ScreenRectOf(list[start]);
        size_t end = start + 1;
        while (end < list.size()) {
            const Rect r = ScreenRectOf(list[end]);
            if (first.center().y - r.center().y > 0.5f * std::min(first.height, r.height)) break;
            ++end;
        }
        std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(start), list.begin() + static_cast<std::ptrdiff_t>(end),
                         [](Selectable* a, Selectable* b) { return ScreenRectOf(a).center().x < ScreenRectOf(b).center().x; });
        start = end;
    }
}

}  // namespace

FocusNavigator::FocusNavigator() { SetPhases(Phase::Update | Phase::LateUpdate); }

void FocusNavigator::Reflect(TypeBuilder<FocusNavigator>& t) {
    t.Field("frame", &FocusNavigator::frame).Field("framePadding", &FocusNavigator::framePadding);
}

Selectable* FocusNavigator::focused() const { return focused_.get(); }

// Accepts null, so a focus handle that has lost its object can be passed straight in. The cheap
// tests run first and the raycast last.
bool FocusNavigator::Reachable(const Selectable* s) {
    if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
    const Rect r = ScreenRectOf(s);
    if (r.width < 1.0f || r.height < 1.0f) return false;
    const Vector2 c = r.center();
    const Vector2 screen = UISystem::Get().ScreenSize();
    if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) return false;
    // The press must land on this very object. A label above it is fine if the press climbs from
    // there to the selectable, but a nested object that takes the press itself makes this one
    // unreachable.
    return EventSystem::PressTargetAt(c) == s->gameObject();
}

void FocusNavigator::CollectReachable(std::vector<Selectable*>& out) const {
    out.clear();
    Collect(gameObject(), out);
}

// Null drops the focus but leaves showing_ and lastCentre_ alone, so Update goes on searching from
// the old place in later frames.
void FocusNavigator::Focus(Selectable* target) {
    focused_ = Handle<Selectable>(target);
    if (!target) return;
    // Remembered now, because the object may be gone by the time its place is needed.
    lastCentre_ = ScreenRectOf(target).center();
    showing_ = true;
}

// Clearing showing_ ends Update's search for a lost focus and makes the next Navigate start from
// the middle of the screen.
void FocusNavigator::ClearFocus() {
    focused_ = {};
    showing_ = false;
    if (frame && frame->gameObject()->activeSelf()) frame->gameObject()->SetActive(false);
}

void FocusNavigator::Navigate(Move move) {
    CollectReachable(scratch_);
    if (scratch_.empty()) return;
    Selectable* from = focused_.get();
    if (!from || !Reachable(from)) {
        // This step only brings the focus back; the direction asked for is not applied.
        Focus(Nearest(scratch_, showing_ ? lastCentre_ : UISystem::Get().ScreenSize() * 0.5f));
        return;
    }
    if (move == Move::Next || move == Move::Previous) {
        ReadingOrder(scratch_);
        auto it = std::find(scratch_.begin(), scratch_.end(), from);
        const auto n = static_cast<std::ptrdiff_t>(scratch_.size());
        std::ptrdiff_t i = it - scratch_.begin();
        // Adding n first keeps the remainder from going negative: Previous from index 0 of 5 gives
        // (0 - 1 + 5) % 5 = 4.
        i = move == Move::Next ? (i + 1) % n : (i - 1 + n) % n;
        Focus(scratch_[static_cast<size_t>(i)]);
        return;
    }
    // Unlike Next and Previous, directions do not wrap: with nothing that way the focus stays put.
    if (Selectable* next = Toward(scratch_, from, move)) Focus(next);
}

void FocusNavigator::Submit() {
    Selectable* s = focused_.get();
    if (!s || !Reachable(s)) {
        Navigate(Move::Next);  // shows the focus; nothing is pressed yet
        return;
    }
    // Other kinds of Selectable can hold the focus, but submitting them does nothing.
    if (auto* button = dynamic_cast<Button*>(s)) button->Press();
    else if (auto* toggle = dynamic_cast<Toggle*>(s)) toggle->SetIsOn(!toggle->isOn());
}

void FocusNavigator::Cancel() {
    // Escape belongs to what is on top: with every button here covered (another canvas
    // over this one), it is not ours.
    CollectReachable(scratch_);
    if (onCancel && !scratch_.empty()) onCancel();
}

bool FocusNavigator::Enabled() const { return !enabledWhen || enabledWhen(); }

int FocusNavigator::HeldDirection() const {
    const float x = Input::GetGamepadAxis("leftx"), y = Input::GetGamepadAxis("lefty");  // y down
    // The added 1 keeps Left, whose enum value is 0, apart from "nothing held". Horizontal is
    // tested before vertical, so a diagonal push moves sideways.
    if (Input::GetKey("left") || Input::GetGamepadButton("dpleft") || x < -kStickThreshold) return 1 + int(Move::Left);
    if (Input::GetKey("right") || Input::GetGamepadButton("dpright") || x > kStickThreshold) return 1 + int(Move::Right);
    if (Input::GetKey("up") || Input::GetGamepadButton("dpup") || y < -kStickThreshold) return 1 + int(Move::Up);
    if (Input::GetKey("down") || Input::GetGamepadButton("dpdown") || y > kStickThreshold) return 1 + int(Move::Down);
    return 0;
}

void FocusNavigator::Update() {
    if (!Enabled()) {
        if (showing_) ClearFocus();
        // A direction still held when the keys are enabled again then counts as new and moves at
        // once.
        heldDirection_ = 0;
        return;
    }
    bool pointer = Input::GetMouseButtonDown(0);
    for (const Touch& t : Input::touches()) pointer = pointer || t.pressedThisFrame;
    // Comes before the search below, so a pointer press ends that search too and does not bring
    // the focus straight back.
    if (pointer) ClearFocus();

    // Covered or gone: carry on from the nearest one still reachable (none for now: keep
    // looking next frame).
    if (showing_ && !Reachable(focused_.get())) {
        CollectReachable(scratch_);
        focused_ = {};
        Focus(Nearest(scratch_, lastCentre_));
    }

    const int held = HeldDirection();
    // Going from one direction to another without letting go also counts as a new press. A steady
    // hold moves at once, again after 0.4 s, then about every 0.12 s.
    if (held != heldDirection_) {
        heldDirection_ = held;
        repeatIn_ = kRepeatDelay;
        if (held) Navigate(Move(held - 1));
    } else if (held) {
        repeatIn_ -= Time::unscaledDeltaTime();
        if (repeatIn_ <= 0.0f) {
            // Set afresh and not added to, so a long frame yields one step and not a burst of
            // them.
            repeatIn_ = kRepeatPeriod;
            Navigate(Move(held - 1));
        }
    }
    // These checks are not chained to the ones above: a direction and Enter in the same frame both
    // act, and Enter presses the newly focused one.
    if (Input::GetKeyDown("tab"))
        Navigate(Input::GetKey("left shift") || Input::GetKey("right shift") ? Move::Previous : Move::Next);
    if (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter") || Input::GetKeyDown("space") ||
        Input::GetGamepadButtonDown("a"))
        Submit();
    if (Input::GetKeyDown("escape") || Input::GetKeyDown("backspace") || Input::GetGamepadButtonDown("b") ||
        Input::GetGamepadButtonDown("back"))
        Cancel();
}

// Placed after Update, so the frame follows a focus that moved in this same frame.
void FocusNavigator::LateUpdate() { PlaceFrame(); }

void FocusNavigator::PlaceFrame() {
    if (!frame) return;
    Selectable* s = focused_.get();
    auto* parent = dynamic_cast<RectTransform*>(frame->parent());
    GameObject* go = frame->gameObject();
    // Without a rectangle as parent there are no units to place the frame in, so it is hidden as
    // if nothing had the focus.
    if (!s || !parent) {
        if (go->activeSelf()) go->SetActive(false);
        return;
    }
    if (!go->activeSelf()) go->SetActive(true);
    Transform* siblings = frame->parent();
    // The order is touched only when the frame is not already last, which spares a change every
    // frame.
    if (frame->GetSiblingIndex() != siblings->childCount() - 1) frame->SetAsLastSibling();
    // The focused rect in the parent's units, from its lower-left corner.
    const Rect r = ScreenRectOf(s);
    const Vector2 lo = parent->ScreenToLocalPoint({r.xMin(), r.yMin()});
    const Vector2 hi = parent->ScreenToLocalPoint({r.xMax(), r.yMax()});
    const Rect p = parent->rect();
    const Vector2 pad{framePadding, framePadding};
    // With anchors and pivot at the lower-left corner, the anchored position is an offset from the
    // parent's corner and the size delta is the plain size.
    frame->SetAnchors({0, 0}, {0, 0});
    frame->SetPivot({0, 0});
    // For a parent rect starting at (-400, -300), a focused rect from (-100, 50) to (100, 90) and
    // a padding of 6, the position is (294, 344) and the size 212 by 52.
    frame->SetAnchoredPosition(lo - Vector2{p.x, p.y} - pad);
    frame->SetSizeDelta(hi - lo + pad * 2.0f);
}

}  // namespace eng
