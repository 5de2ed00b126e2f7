#pragma once
// Walks over canvas trees in drawing order, shared by layout, drawing and pointer
// raycasts so the three always agree on what is where. Internal to engine/ui.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace detail {

struct UINode {
    RectTransform* rt = nullptr;
    GameObject* go = nullptr;
    Canvas* canvas = nullptr;
    Matrix4x4 toScreen;  // the node's local space → screen pixels
    GroupState group;    // the CanvasGroups above and on the node
    Rect clip{};         // in screen pixels, valid when clipped
    bool clipped = false;
};

// Visits the active part of a canvas tree, parents before children, children in order;
// visit(const UINode&) returns false to skip a node's children. Subtrees clipped away
// entirely and objects without a RectTransform are skipped. (A template, so a frame's
// walks allocate nothing.)
template <class F>
void WalkCanvas(Canvas* canvas, F&& visit);

// Does this object clip what is below it (a RectMask, or a ScrollRect's viewport)?
bool ClipsChildren(const GameObject* go, const RectTransform* rt);
// The clip in effect at `go` from the objects above it; false when nothing clips it.
bool ClipAt(const GameObject* go, Rect& out);

Rect Intersect(const Rect& a, const Rect& b);
// Screen-space bounds of a local rect.
Rect Bounds(const Matrix4x4& toScreen, const Rect& local);

// "Canvas/Panel/Play" for messages.
std::string PathOf(const GameObject* go);

// ---- implementation -------------------------------------------------------------------------

UINode RootNode(Canvas* canvas, RectTransform* rt);
void EnterChildren(UINode& n);  // narrows the clip for the node's children

template <class F>
void VisitNode(RectTransform* rt, const UINode& parent, F& visit, bool root) {
    GameObject* go = rt->gameObject();
    if (!go->activeInHierarchy() || go->IsDestroying()) return;
    UINode n = parent;
    n.rt = rt;
    n.go = go;
    n.toScreen = root ? rt->screenMatrix()
                      : parent.toScreen * Matrix4x4::TRS(rt->localPosition(), rt->localRotation(), rt->localScale());
    n.group.Apply(go);
    if (!visit(static_cast<const UINode&>(n))) return;
    EnterChildren(n);
    if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) return;
    for (int i = 0; i < rt->childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(rt->GetChild(i))) VisitNode(c, n, visit, false);
}

template <class F>
void WalkCanvas(Canvas* canvas, F&& visit) {
    RectTransform* rt = canvas ? canvas->rectTransform() : nullptr;
    if (!rt) return;
    UINode start = RootNode(canvas, rt);
    VisitNode(rt, start, visit, true);
}

}  // namespace detail
}  // namespace eng
