#include "engine/ui/UIWalk.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace eng::detail {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Bounds(const Matrix4x4& m, const Rect& r) {
    Vector3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}),
                    m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0})};
    return Rect::Enclosing(c, 4);
}

bool ClipsChildren(const GameObject* go, const RectTransform* rt) {
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const RectMask*>(c.get())) return true;
        if (auto* s = dynamic_cast<const ScrollRect*>(c.get())) {
            RectTransform* v = s->viewport.get();
            if (!v || v == rt) return true;
        }
    }
    // The usual layout: the viewport is a child of the ScrollRect's object.
    if (Transform* p = go->transform()->parent())
        if (auto* s = p->gameObject()->GetComponent<ScrollRect>(); s && s->enabled() && s->viewport.get() == rt)
            return true;
    return false;
}

bool ClipAt(const GameObject* go, Rect& out) {
    bool any = false;
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) break;
        if (!ClipsChildren(t->gameObject(), rt)) continue;
        Rect r = rt->screenRect();
        out = any ? Intersect(out, r) : r;
        any = true;
    }
    return any;
}

UINode RootNode(Canvas* canvas, RectTransform* rt) {
    UINode start;
    start.canvas = canvas;
    // Groups above the canvas still count (a faded parent object).
    if (Transform* p = rt->parent()) start.group = GroupState::Of(p->gameObject());
    return start;
}

void EnterChildren(UINode& n) {
    if (!ClipsChildren(n.go, n.rt)) return;
    Rect r = Bounds(n.toScreen, n.rt->rect());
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
