/*
 * Supplies the non-template half of the canvas walk: cached component and child lists, clip
 * rectangles and the starting node. PartsOf rebuilds a node's lists only when its structure really
 * changed, and the walk passes them down so that clip tests below the root need no component
 * lookups. RootNode seeds the state at the canvas, and EnterChildren narrows the clip after a node
 * is visited and before its children are. ClipAt works the other way, climbing from one object to
 * find its clip outside a walk.
 */
#include "engine/ui/UIWalk.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace eng::detail {

namespace {

// Order counts too: the same components in another order give false, so the lists in PartsOf are
// rebuilt in the new order.
bool SameComponents(const UIParts& p, const GameObject* go) {
    const auto& comps = go->components();
    if (comps.size() != p.components.size()) return false;
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->GetInstanceID() != p.components[i]) return false;
    return true;
}

bool SameChildren(const UIParts& p, const Transform* t) {
    if (size_t(t->childCount()) != p.children.size()) return false;
    for (size_t i = 0; i < p.children.size(); ++i) {
        Transform* c = t->GetChild(int(i));
        // The stored pointer is compared but never followed, since the old child may be gone; the
        // id is read from the live child.
        if (c != p.children[i].transform || c->GetInstanceID() != p.children[i].id) return false;
    }
    return true;
}

}  // namespace

const UIParts& PartsOf(const RectTransform* rt) {
    if (!rt->parts_) rt->parts_ = std::make_unique<UIParts>();
    UIParts& p = *rt->parts_;
    // While the structure version stands still, nothing is compared. A change to components or
    // children must therefore move the version, or the stale raw pointers below would be handed
    // out.
    if (p.checked == StructureVersion()) return p;
    p.checked = StructureVersion();
    const GameObject* go = rt->gameObject();
    if (!SameComponents(p, go)) {
        p.components.clear();
        p.graphics.clear();
        p.selectables.clear();
        p.groups.clear();
        p.masks.clear();
        p.scrolls.clear();
        for (const auto& c : go->components()) {
            Component* raw = c.get();
            p.components.push_back(raw->GetInstanceID());
            // The casts are independent, so one component can land in several lists.
            if (auto* g = dynamic_cast<Graphic*>(raw)) p.graphics.push_back(g);
            if (auto* s = dynamic_cast<Selectable*>(raw)) p.selectables.push_back(s);
            if (auto* g = dynamic_cast<CanvasGroup*>(raw)) p.groups.push_back(g);
            if (auto* m = dynamic_cast<RectMask*>(raw)) p.masks.push_back(m);
            if (auto* s = dynamic_cast<ScrollRect*>(raw)) p.scrolls.push_back(s);
        }
    }
    // Children are checked apart from components, so a change to one side keeps the other's lists.
    if (!SameChildren(p, rt)) {
        p.children.clear();
        for (int i = 0; i < rt->childCount(); ++i) {
            Transform* c = rt->GetChild(i);
            p.children.push_back({c, c->GetInstanceID(), dynamic_cast<RectTransform*>(c)});
        }
    }
    return p;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that don't meet give zero size, never a negative one: x spans 0..10 and 20..30
    // give x0 = 20, x1 = 10 and width 0. VisitNode stops at such a clip.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Bounds(const Matrix4x4& m, const Rect& r) {
    // All four corners are needed because a rotation can make any of them the outermost. The
    // result is upright, so a 10 by 10 square turned 45 degrees gets bounds about 14.1 wide.
    Vector3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                    m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
    return Rect::Enclosing(c, 4);
}

bool ClipsChildren(const GameObject* go, const RectTransform* rt) {
    // Null parent parts switch off the parent test in the overload; the lookup below does it
    // instead.
    if (ClipsChildren(rt, PartsOf(rt), nullptr)) return true;
    // The usual layout: the viewport is a child of the ScrollRect's object.
    if (Transform* p = go->transform()->parent())
        if (auto* s = p->gameObject()->GetComponent<ScrollRect>(); s && s->enabled() && s->viewport.get() == rt)
            return true;
    return false;
}

bool ClipsChildren(const RectTransform* rt, const UIParts& parts, const UIParts* parentParts) {
    for (const RectMask* m : parts.masks)
        if (m->enabled()) return true;
    for (const ScrollRect* s : parts.scrolls) {
        if (!s->enabled()) continue;
        RectTransform* v = s->viewport.get();
        // An enabled ScrollRect with no viewport clips at its own rectangle.
        if (!v || v == rt) return true;
    }
    // The usual layout: the viewport is a child of the ScrollRect's object (its first one decides).
    if (parentParts && !parentParts->scrolls.empty()) {
        const ScrollRect* s = parentParts->scrolls.front();
        if (s->enabled() && s->viewport.get() == rt) return true;
    }
    return false;
}

bool ClipAt(const GameObject* go, Rect& out) {
    bool any = false;
    // Starts at the parent, so a mask on the object itself does not count. The climb ends at the
    // first ancestor that is not a rectangle.
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) break;
        if (!ClipsChildren(t->gameObject(), rt)) continue;
        Rect r = rt->screenRect();
        // The first clip found is copied, because the caller's value in out means nothing yet;
        // later ones narrow it. With no clip, out is left untouched.
        out = any ? Intersect(out, r) : r;
        any = true;
    }
    return any;
}

// Only the canvas and group state are set here; VisitNode fills in the node's own fields.
UINode RootNode(Canvas* canvas, RectTransform* rt) {
    UINode start;
    start.canvas = canvas;
    // Groups above the canvas still count (a faded parent object).
    if (Transform* p = rt->parent()) start.group = GroupState::Of(p->gameObject());
    return start;
}

void EnterChildren(UINode& n) {
    // Below the root the parent's parts are at hand; the root looks its parent up.
    bool clips = n.parentParts ? ClipsChildren(n.rt, *n.parts, n.parentParts) : ClipsChildren(n.go, n.rt);
    if (!clips) return;
    Rect r = Bounds(n.toScreen, n.rt->rect());
    // Each node in the walk has its own UINode copy, so this narrowing reaches its descendants but
    // not its siblings.
    n.clip = n.clipped ? Intersect(n.clip, r) : r;
    n.clipped = true;
}

std::string PathOf(const GameObject* go) {
    if (!go) return "(none)";
    std::string path = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace eng::detail
