#pragma once
// Walks over canvas trees in drawing order, shared by layout, drawing and pointer
// raycasts so the three always agree on what is where. Internal to engine/ui.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace eng {

class Graphic;
class RectMask;
class ScrollRect;
class Selectable;

namespace detail {

// What the walk needs of one node, found by type once and kept while the object's
// components and the node's children stay the same (checked by id each time, so a
// component or child made in the place of a destroyed one is noticed). The lists keep
// the components' order and hold enabled and disabled ones alike.
struct UIParts {
    uint64_t checked = 0;              // the StructureVersion() they were last checked at
    std::vector<ObjectId> components;  // what the lists below were found among
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> selectables;
    std::vector<CanvasGroup*> groups;
    std::vector<RectMask*> masks;
    std::vector<ScrollRect*> scrolls;
    struct Child {
        Transform* transform;
        ObjectId id;
        RectTransform* rect;  // null when the child is not a rectangle
    };
    std::vector<Child> children;
};

// The parts of a rect's object, checked and refreshed.
const UIParts& PartsOf(const RectTransform* rt);

struct UINode {
    RectTransform* rt = nullptr;
    GameObject* go = nullptr;
    const UIParts* parts = nullptr;
    const UIParts* parentParts = nullptr;  // null at the root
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
// The same from the node's parts and its parent's (the parent is a rectangle).
bool ClipsChildren(const RectTransform* rt, const UIParts& parts, const UIParts* parentParts);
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
    n.parentParts = root ? nullptr : parent.parts;
    n.parts = &PartsOf(rt);
    n.toScreen = root ? rt->screenMatrix()
                      : parent.toScreen * Matrix4x4::TRS(rt->localPosition(), rt->localRotation(), rt->localScale());
    for (const CanvasGroup* g : n.parts->groups) n.group.Apply(*g);
    if (!visit(static_cast<const UINode&>(n))) return;
    EnterChildren(n);
    if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) return;
    // By index: a visit may change the children (the parts are then found again).
    for (size_t i = 0; i < n.parts->children.size(); ++i)
        if (RectTransform* c = n.parts->children[i].rect) VisitNode(c, n, visit, false);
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
