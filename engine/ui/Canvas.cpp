#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
ComponentList<Canvas>& Enabled() {
    // Never deleted: canvases may be deleted after other statics at exit.
    static auto* list = new ComponentList<Canvas>;
    return *list;
}
uint64_t g_stamp = 0;
}  // namespace

void Canvas::OnEnable() {
    enableStamp_ = ++g_stamp;
    Enabled().Add(this);
}

void Canvas::OnDisable() { Enabled().Remove(this); }

void Canvas::OnDestroy() { OnDisable(); }

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    RootCanvases(out);
    return out;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Enabled())
        if (!c->IsDestroying() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableStamp_ < b->enableStamp_;
    });
}

void Canvas::Layout(Vector2 screen) {
    // A canvas made in code starts with a plain transform; it needs a rectangle.
    RectTransform* rt = rectTransform();
    if (!rt) rt = gameObject()->AddComponent<RectTransform>();
    float s = 1.0f;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) s = scaler->ComputeScaleFactor(screen);
    if (!(s > 1e-4f)) s = 1.0f;  // also catches NaN from bad settings
    scaleFactor_ = s;
    size_ = screen / s;
    if (isRootCanvas()) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0.5f, 0.5f});
        rt->SetSizeDelta(size_);
        rt->SetAnchoredPosition(screen * 0.5f);
        if (rt->localScale() != Vector3{s, s, 1.0f}) rt->SetLocalScale({s, s, 1.0f});
        if (!(rt->localRotation() == Quaternion::identity())) rt->SetLocalRotation(Quaternion::identity());
    }
    // Every change of a rect's inputs lays out what it moves at once; the full pass is
    // for what came in another way (new objects, re-parenting), which moves the counters.
    if (laidOutGeneration_ == RectTransform::LayoutGeneration() && laidOutStructure_ == StructureVersion()) return;
    rt->ApplyLayout(true);
    laidOutGeneration_ = RectTransform::LayoutGeneration();
    laidOutStructure_ = StructureVersion();
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace eng
