/*
 * Draws a map camera into this object's rectangle and keeps marker icons over it. Each late update
 * has a fixed order: the camera follows its target, its viewport is fitted to the rect, then
 * markers are projected through it, so the icons match the camera of the same frame. Icons live in
 * a pool that grows on demand. Its slots are handed out from the front each frame and the
 * leftovers are hidden, so an icon isn't tied to a particular marker.
 */
#include "engine/ui/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MapMarker.h"
#include "engine/render/MinimapCamera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void MinimapView::Reflect(TypeBuilder<MinimapView>& t) {
    t.Field("mapCamera", &MinimapView::mapCamera).Field("circular", &MinimapView::circular);
    t.Field("iconScale", &MinimapView::iconScale);
}

void MinimapView::OnEnable() {
    if (Camera* cam = mapCamera.get()) cam->SetEnabled(true);
    // Fits at once, so the camera has its viewport before the first late update.
    FitCamera();
}

void MinimapView::OnDisable() {
    if (Camera* cam = mapCamera.get()) cam->SetEnabled(false);
    // Hidden icons stay in the pool; PlaceIcons switches them on again after the view is enabled.
    for (auto& h : icons_)
        if (UIImage* icon = h.get()) icon->gameObject()->SetActive(false);
    visible_ = 0;
}

void MinimapView::LateUpdate() {
    if (Camera* cam = mapCamera.get())
        if (auto* follow = cam->GetComponent<MinimapCamera>()) follow->Follow();
    FitCamera();
    PlaceIcons();
}

void MinimapView::FitCamera() {
    Camera* cam = mapCamera.get();
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!cam || !rt) return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (w <= 0 || h <= 0) return;
    Rect px = rt->screenRect();
    // Viewport units are fractions of the screen: a rect 480 pixels wide at x = 1440 on a
    // 1920-pixel screen gives x 0.75, width 0.25.
    cam->rect = {px.x / w, px.y / h, px.width / w, px.height / h};
}

bool MinimapView::ViewPoint(Vector3 world, Vector2& out) const {
    Camera* cam = mapCamera.get();
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!cam || !rt) return false;
    Vector3 vp = cam->WorldToViewportPoint(world);
    Rect r = rt->rect();
    // Shifts the viewport centre to the origin: vp.x = 0.75 in a rect 200 wide gives 50. The point
    // is written even when it lies outside, because PlaceIcons clamps it to the edge.
    out = {(vp.x - 0.5f) * r.width, (vp.y - 0.5f) * r.height};
    if (circular) {
        float radius = 0.5f * std::min(r.width, r.height);
        return out.x * out.x + out.y * out.y <= radius * radius;
    }
    return std::fabs(out.x) <= 0.5f * r.width && std::fabs(out.y) <= 0.5f * r.height;
}

UIImage* MinimapView::Icon(size_t index) {
    // Fills the pool up to index. The result can be null if an icon was destroyed, since its slot
    // is kept.
    while (icons_.size() <= index) {
        GameObject* go = GameObject::Create("MapIcon");
        auto* irt = go->AddComponent<RectTransform>();
        go->transform()->SetParent(transform(), false);
        // Centre anchors make anchoredPosition relative to the view's centre, the same origin
        // ViewPoint uses.
        irt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        auto* img = go->AddComponent<UIImage>();
        img->raycastTarget = false;
        img->preserveAspect = true;
        icons_.emplace_back(img);
    }
    return icons_[index].get();
}

void MinimapView::PlaceIcons() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    Camera* cam = mapCamera.get();
    if (!rt || !cam) return;
    // Lower orders first, so higher ones (the player) draw on top.
    const auto& all = MapMarker::All();
    sorted_.assign(all.begin(), all.end());
    // The stable sort keeps markers of equal order in the sequence of the source list.
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const MapMarker* a, const MapMarker* b) { return a->order < b->order; });

    Rect r = rt->rect();
    float camYaw = cam->transform()->eulerAngles().y;
    size_t used = 0;
    for (MapMarker* m : sorted_) {
        Vector2 p;
        bool inside = ViewPoint(m->transform()->position(), p);
        float size = m->size * iconScale;
        if (!inside) {
            if (!m->clampToEdge) continue;
            if (circular) {
                // Half the icon is taken off the radius so it stays whole inside the rim. In a 200
                // x 200 view with size 20 the radius is 90, so (300, 400) of length 500 becomes
                // (54, 72).
                float radius = 0.5f * std::min(r.width, r.height) - 0.5f * size;
                float len = std::sqrt(p.x * p.x + p.y * p.y);
                if (len > 1e-4f) p = p * (radius / len);
            } else {
                p.x = std::clamp(p.x, -0.5f * r.width, 0.5f * r.width);
                p.y = std::clamp(p.y, -0.5f * r.height, 0.5f * r.height);
            }
        }
        UIImage* icon = Icon(used++);
        if (!icon) continue;
        GameObject* go = icon->gameObject();
        if (!go->activeSelf()) go->SetActive(true);
        if (icon->sprite != m->icon) icon->sprite = m->icon;
        icon->color = m->color;
        auto* irt = static_cast<RectTransform*>(go->transform());
        irt->SetSizeDelta({size, size});
        irt->SetAnchoredPosition(p);
        // Screen angles turn counter-clockwise; a heading turns clockwise seen from above.
        float turn = m->rotateWithObject ? camYaw - m->transform()->eulerAngles().y : 0.0f;
        // With the camera at yaw 90 and the object at 120, the turn is -30, clockwise on screen.
        irt->SetLocalEulerAngles({0, 0, turn});
    }
    for (size_t i = used; i < icons_.size(); ++i)
        if (UIImage* icon = icons_[i].get(); icon && icon->gameObject()->activeSelf()) icon->gameObject()->SetActive(false);
    visible_ = static_cast<int>(used);
}

}  // namespace eng
