/*
 * Turns mouse and touch input into events on UI handlers. A raycast finds the top-most graphic,
 * FindHandler climbs from it to the nearest object that handles the kind of event, and Deliver
 * calls the handlers there. Process runs once per frame and drives each pointer's entry in a
 * shared list through Press, Move and Release. Press fixes the press and drag targets until
 * Release, while hover is looked up again at each step. Tap and TapAt use the same Press and
 * Release on a temporary state outside that list; they lay the UI out first, which Process itself
 * does not.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWalk.h"

namespace eng {

namespace {

// What one mouse or finger is doing between frames. The targets are handles because handlers may
// destroy objects during a gesture, so code reads them through get() and checks for null.
struct PointerState {
    int64_t id = kMousePointerId;
    Vector2 position, pressPosition;
    bool down = false;
    bool dragging = false;
    // Set by Press when a press target was found, and cleared when a drag on another object takes
    // over; Release sends no click without it.
    bool clickEligible = false;
    bool pressReleased = false;  // the press target got its up early (a drag took over)
    // True when the last raycast hit anything at all, even a graphic with no handler above it.
    bool overUI = false;
    Handle<GameObject> hovered, pressTarget, dragTarget;
};

struct State {
    std::vector<PointerState> pointers;
    std::vector<UIRaycastHit> hits;  // scratch, kept to avoid allocating each frame
};
State& S() {
    static State s;
    return s;
}

// Finds or creates the entry for an id. The reference points into the vector, so a later call that
// adds an entry can invalidate it.
PointerState& Pointer(int64_t id) {
    auto& p = S().pointers;
    for (auto& x : p)
        if (x.id == id) return x;
    p.push_back({});
    p.back().id = id;
    return p.back();
}

// ---- finding handlers ------------------------------------------------------------------

bool WantsKind(const Component* c, unsigned kind) {
    // PointerKinds is a bit mask, so one component can take several kinds. A disabled component
    // takes none, which lets FindHandler go on to the parents.
    if (!c->enabled()) return false;
    auto* h = dynamic_cast<const PointerHandler*>(c);
    return h && (h->PointerKinds() & kind);
}

bool HasHandler(const GameObject* go, unsigned kind) {
    for (const auto& c : go->components())
        if (WantsKind(c.get(), kind)) return true;
    return false;
}

// A widget that is not interactable takes the event and drops it.
bool Inert(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->enabled() && !s->IsInteractable()) return true;
    return false;
}

// Climbs from the hit object to the nearest one that handles `kind`. An inert object ends the
// search with null, so a press on a disabled button does not fall through to a handler behind it
// in the hierarchy; `inert` tells that case from finding no handler.
GameObject* FindHandler(GameObject* hit, unsigned kind, bool* inert = nullptr) {
    if (inert) *inert = false;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (HasHandler(go, kind)) {
            if (Inert(go)) {
                if (inert) *inert = true;
                return nullptr;
            }
            return go;
        }
        if (!dynamic_cast<RectTransform*>(t)) break;  // left the UI tree
    }
    return nullptr;
}

// One drag handler that opts out is enough to drop the threshold for the whole object.
bool UsesThreshold(const GameObject* go) {
    for (const auto& c : go->components())
        if (WantsKind(c.get(), kPointerDrag))
            if (!dynamic_cast<const PointerHandler*>(c.get())->UseDragThreshold()) return false;
    return true;
}

// Sends to every handler of `kind` on the object; handlers may destroy things meanwhile.
template <class F>
void Deliver(const Handle<GameObject>& target, unsigned kind, F call) {
    GameObject* go = target.get();
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return;
    // The list is built before the first call, so components added by a handler wait for the next
    // event. Each handle is checked again before its call, since an earlier handler may have
    // destroyed or disabled that component or deactivated the object.
    std::vector<Handle<Component>> list;
    for (const auto& c : go->components())
        if (WantsKind(c.get(), kind)) list.push_back(c.get());
    for (auto& h : list) {
        Component* c = h.get();
        if (!c || !c->enabled() || !go->activeInHierarchy()) continue;
        call(*dynamic_cast<PointerHandler*>(c));
    }
}

PointerEventData DataOf(const PointerState& p, Vector2 delta = {}) {
    PointerEventData d;
    d.pointerId = p.id;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.dragging = p.dragging;
    d.pressTarget = p.pressTarget;
    d.hovered = p.hovered;
    return d;
}

// ---- one pointer -----------------------------------------------------------------------

GameObject* TopHit(Vector2 p) {
    // The shared buffer is overwritten by the next call, so just the top object is handed out.
    auto& hits = S().hits;
    EventSystem::RaycastAll(p, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void UpdateHover(PointerState& ps, GameObject* hit) {
    GameObject* now = hit ? FindHandler(hit, kPointerHover) : nullptr;
    // Handlers hear about changes of the hovered object, not of the graphic: moving from a
    // button's icon to its label sends nothing when both resolve to the button.
    if (ps.hovered.get() == now) return;
    Handle<GameObject> old = ps.hovered;
    // Stored before delivery, so the exit and enter events both carry the new object in `hovered`.
    // The old object gets its exit before the new one gets its enter.
    ps.hovered = now;
    PointerEventData d = DataOf(ps);
    Deliver(old, kPointerHover, [&](PointerHandler& h) { h.OnPointerExit(d); });
    Deliver(ps.hovered, kPointerHover, [&](PointerHandler& h) { h.OnPointerEnter(d); });
}

void Press(PointerState& ps, Vector2 p) {
    ps.position = ps.pressPosition = p;
    ps.down = true;
    ps.dragging = false;
    ps.pressReleased = false;
    GameObject* hit = TopHit(p);
    ps.overUI = hit != nullptr;
    UpdateHover(ps, hit);
    // The two targets are searched separately and may differ: a button inside a scrolling list can
    // be the press target while the list is the drag target.
    ps.pressTarget = hit ? FindHandler(hit, kPointerPress) : nullptr;
    ps.dragTarget = hit ? FindHandler(hit, kPointerDrag) : nullptr;
    ps.clickEligible = ps.pressTarget.get() != nullptr;
    PointerEventData d = DataOf(ps);
    Deliver(ps.pressTarget, kPointerPress, [&](PointerHandler& h) { h.OnPointerDown(d); });
}

void Move(PointerState& ps, Vector2 p) {
    // Must be taken before `position` is overwritten.
    Vector2 delta = p - ps.position;
    ps.position = p;
    // Looked up even when the pointer is still, because the UI may have moved, appeared or gone
    // beneath it. The check below then stops a zero delta from starting or continuing a drag.
    GameObject* hit = TopHit(p);
    ps.overUI = hit != nullptr;
    UpdateHover(ps, hit);
    if (!ps.down || (delta.x == 0 && delta.y == 0)) return;
    GameObject* drag = ps.dragTarget.get();
    if (!ps.dragging && drag) {
        float threshold = UsesThreshold(drag) ? EventSystem::kDragThreshold : 0.0f;
        // Measured from the press position, not from the last frame, so slow movement adds up. A
        // press at (100, 100) now at (103, 104) has travelled 5 pixels, which starts a drag if the
        // threshold is 5 or less.
        if ((p - ps.pressPosition).magnitude() >= threshold) {
            ps.dragging = true;
            PointerEventData d = DataOf(ps, delta);
            Deliver(ps.dragTarget, kPointerDrag, [&](PointerHandler& h) { h.OnBeginDrag(d); });
            // When the same object takes press and drag, it keeps its press: its OnPointerUp comes
            // at Release, and a click can still follow.
            if (ps.pressTarget.get() && ps.pressTarget.get() != drag) {
                // The list took the gesture: the button under the finger lets go.
                ps.clickEligible = false;
                // Keeps Release from sending a second OnPointerUp.
                ps.pressReleased = true;
                Deliver(ps.pressTarget, kPointerPress, [&](PointerHandler& h) { h.OnPointerUp(d); });
            }
        }
    }
    // Also runs in the frame the drag starts, so OnBeginDrag is followed at once by an OnDrag with
    // the same delta.
    if (ps.dragging) {
        PointerEventData d = DataOf(ps, delta);
        Deliver(ps.dragTarget, kPointerDrag, [&](PointerHandler& h) { h.OnDrag(d); });
    }
}

void Release(PointerState& ps, Vector2 p, bool cancelled, bool leaves) {
    ps.position = p;
    ps.down = false;
    GameObject* hit = TopHit(p);
    ps.overUI = hit != nullptr;
    // Copied before the state is cleared, so the up, click and end-drag events still carry the
    // gesture's targets and `dragging` flag.
    PointerEventData d = DataOf(ps);
    if (!ps.pressReleased) Deliver(ps.pressTarget, kPointerPress, [&](PointerHandler& h) { h.OnPointerUp(d); });
    // The release point must resolve to the pressed object, so pressing a button's icon and
    // releasing on its label still clicks. The lookup comes after OnPointerUp, so a widget which
    // that handler made non-interactable gets no click.
    if (ps.clickEligible && !cancelled && hit && ps.pressTarget.get() && FindHandler(hit, kPointerPress) == ps.pressTarget.get())
        Deliver(ps.pressTarget, kPointerPress, [&](PointerHandler& h) { h.OnPointerClick(d); });
    if (ps.dragging) Deliver(ps.dragTarget, kPointerDrag, [&](PointerHandler& h) { h.OnEndDrag(d); });
    ps.dragging = false;
    ps.clickEligible = false;
    ps.pressTarget = nullptr;
    ps.dragTarget = nullptr;
    UpdateHover(ps, leaves ? nullptr : hit);  // a finger lifted is over nothing
}

void Scroll(PointerState& ps, Vector2 notches) {
    GameObject* hit = TopHit(ps.position);
    // Searched by kind, so the wheel over a button without a scroll handler reaches the list
    // around it.
    Handle<GameObject> target = hit ? FindHandler(hit, kPointerScroll) : nullptr;
    PointerEventData d = DataOf(ps);
    d.scrollDelta = notches;
    Deliver(target, kPointerScroll, [&](PointerHandler& h) { h.OnScroll(d); });
}

std::string Where(Vector2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", p.x, p.y);
    return buf;
}

}  // namespace

// ---- raycasts -------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 p, std::vector<UIRaycastHit>& out) {
    out.clear();
    static std::vector<Canvas*> canvases;  // no callbacks run in here, so one buffer does
    Canvas::RootCanvases(canvases);
    // Lowest canvas first, pre-order within: the last hit is the top-most.
    for (Canvas* canvas : canvases) {
        detail::WalkCanvas(canvas, [&](const detail::UINode& n) {
            if (!n.group.blocksRaycasts) return false;
            if (n.clipped && !n.clip.Contains(p)) return false;  // children are clipped at least as much
            // The matrix is inverted only once an enabled raycast target turns up, and the local
            // point then serves the object's other graphics. Testing in local space lets the
            // matrix account for scale and rotation.
            bool localReady = false;
            Vector2 local;
            for (Graphic* g : n.parts->graphics) {
                if (!g->enabled() || !g->raycastTarget) continue;
                if (!localReady) {
                    Vector3 l = n.toScreen.inverse().MultiplyPoint3x4(Vector3(p));
                    local = {l.x, l.y};
                    localReady = true;
                }
                if (n.rt->rect().Contains(local)) {
                    out.push_back({n.go, g, canvas});
                    break;  // one hit per object
                }
            }
            return true;
        });
    }
    // After the reversal front() is the top-most hit, which TopHit and the other callers rely on.
    std::reverse(out.begin(), out.end());
}

GameObject* EventSystem::PointerAt(Vector2 p) {
    // Brings rectangles up to date with changes made since the last layout, so the raycast tests
    // current positions.
    UISystem::Get().Layout();
    std::vector<UIRaycastHit> hits;
    RaycastAll(p, hits);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

GameObject* EventSystem::PressTargetAt(Vector2 p) {
    GameObject* hit = PointerAt(p);
    return hit ? FindHandler(hit, kPointerPress) : nullptr;
}

// ---- frame ----------------------------------------------------------------------------------

void EventSystem::Process() {
    // A locked cursor belongs to the view: its clicks fire, they do not press buttons.
    if (Input::mousePresent() && !Input::cursorLocked()) {
        PointerState& ps = Pointer(kMousePointerId);
        Vector3 m = Input::mousePosition();
        Vector2 p{m.x, m.y};
        bool held = Input::GetMouseButton(0), down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        // Both edges with the button still held means up came before down: the old press ends,
        // then a new one starts. Both edges without it held is a whole click in one frame, which
        // the other branch handles as Press, Move, Release.
        if (down && up && held) {
            // Let go and pressed again within the frame.
            if (ps.down) Release(ps, p, false, false);
            Press(ps, p);
        } else {
            if (down && !ps.down) Press(ps, p);
            Move(ps, p);
            if (up && ps.down) Release(ps, p, false, false);
        }
        Vector2 wheel = Input::mouseScrollDelta();
        if (wheel.x != 0 || wheel.y != 0) Scroll(ps, wheel);
    }
    for (const Touch& t : Input::touches()) {
        PointerState& ps = Pointer(t.fingerId);
        if (t.pressedThisFrame) {
            // A new press on an id that is still down means its lift was missed; the old gesture
            // ends as cancelled, with an up but no click.
            if (ps.down) Release(ps, ps.position, true, true);
            Press(ps, t.position);
        } else if (!ps.down) {
            continue;  // went down before we were watching: ignored until it lifts
        }
        Move(ps, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
            Release(ps, t.position, t.phase == TouchPhase::Canceled, true);
    }
    // Fingers that are gone (or were never seen going up) let go.
    auto& list = S().pointers;
    for (auto& ps : list) {
        // Entries with negative ids are not matched against touches, and the erase below keeps
        // them, so their hover lasts between frames.
        if (ps.id < 0) continue;
        bool present = std::any_of(Input::touches().begin(), Input::touches().end(),
                                   [&](const Touch& t) { return t.fingerId == ps.id; });
        if (!present && ps.down) Release(ps, ps.position, true, true);
    }
    // Erased after the loop, since removing entries during it would upset the iteration. This also
    // clears entries that Pointer created for ignored fingers.
    list.erase(std::remove_if(list.begin(), list.end(), [](const PointerState& p) { return p.id >= 0 && !p.down; }),
               list.end());
}

// Presses, drags and hovers in progress are dropped without up, end-drag or exit events.
void EventSystem::Reset() { S().pointers.clear(); }

// An unknown id gives false. That includes a finger lifted this frame, whose entry is gone by the
// end of Process.
bool EventSystem::IsPointerOverUI(int64_t pointerId) {
    for (const auto& p : S().pointers)
        if (p.id == pointerId) return p.overUI;
    return false;
}

bool EventSystem::IsPointerOverAnyUI() {
    for (const auto& p : S().pointers)
        if (p.overUI) return true;
    return false;
}

// ---- scripted taps --------------------------------------------------------------------------

std::string EventSystem::Tap(GameObject* target) {
    if (!target) return "no object to tap";
    std::string path = detail::PathOf(target);
    if (target->IsDestroying()) return "'" + path + "' is being destroyed";
    if (!target->activeInHierarchy()) return "'" + path + "' is not active";
    auto* rt = dynamic_cast<RectTransform*>(target->transform());
    if (!rt) return "'" + path + "' is not a UI element (it has no RectTransform)";
    Canvas* canvas = rt->canvas();
    if (!canvas || !canvas->isActiveAndEnabled()) return "'" + path + "' is not under an enabled Canvas";
    UISystem::Get().Layout();

    Rect local = rt->rect();
    if (local.width <= 0 || local.height <= 0) return "'" + path + "' has no size";
    // The centre is taken from the rectangle, not the pivot: x -50 and width 100 give a local
    // centre of 0, which the matrix then turns into screen pixels.
    Vector3 c3 = rt->screenMatrix().MultiplyPoint3x4({local.x + local.width * 0.5f, local.y + local.height * 0.5f, 0});
    Vector2 c{c3.x, c3.y};
    Vector2 screen = UISystem::Get().ScreenSize();
    if (c.x < 0 || c.y < 0 || c.x >= screen.x || c.y >= screen.y) return "'" + path + "' is off screen, its centre at " + Where(c);
    GroupState group = GroupState::Of(target);
    // RaycastAll makes no alpha test of its own, so invisible targets are turned away here.
    if (group.alpha <= 0.0f) return "'" + path + "' is not visible (its CanvasGroup alpha is 0)";
    Rect clip;
    if (detail::ClipAt(target, clip) && !clip.Contains(c)) return "'" + path + "' is clipped out of view (scrolled away)";

    bool inert = false;
    GameObject* handler = FindHandler(target, kPointerPress, &inert);
    if (inert) return "'" + path + "' is not interactable";
    if (!handler) return "nothing on '" + path + "' or above it reacts to a tap";

    std::vector<UIRaycastHit> hits;
    RaycastAll(c, hits);
    if (hits.empty()) return "'" + path + "' does not take pointers (no raycast target there, or blocksRaycasts is off)";
    GameObject* top = hits.front().gameObject;
    // Compares handlers rather than objects, because the top hit may be a label inside the button.
    // It counts as covered only when the hit leads to a different handler or to none.
    if (FindHandler(top, kPointerPress) != handler) return "'" + path + "' is covered by '" + detail::PathOf(top) + "'";

    PointerState tap;
    tap.id = kTapPointerId;
    Press(tap, c);
    // `leaves` is true, so an object that got an enter from the tap's Press also gets its exit.
    Release(tap, c, false, true);
    return "";
}

std::string EventSystem::TapAt(Vector2 p) {
    UISystem::Get().Layout();
    std::vector<UIRaycastHit> hits;
    RaycastAll(p, hits);
    if (hits.empty()) return "nothing at " + Where(p);
    GameObject* top = hits.front().gameObject;
    bool inert = false;
    // Just the inert flag matters here. With no press handler the tap still runs, reaches no press
    // handler and returns an empty string.
    FindHandler(top, kPointerPress, &inert);
    if (inert) return "'" + detail::PathOf(top) + "' at " + Where(p) + " is not interactable";
    PointerState tap;
    tap.id = kTapPointerId;
    Press(tap, p);
    Release(tap, p, false, true);
    return "";
}

}  // namespace eng
