#pragma once
// MinimapView: a map on the HUD. The view's rect is where its camera draws: each frame it
// fits the camera's viewport to the rect (a top-down camera, see MinimapCamera) and puts an
// icon over every map marker (MapMarker) at the point the camera sees it. A circular view
// is the circle inscribed in the rect (a round frame drawn over the rect's corners makes it
// look round); markers outside it vanish, or stay on its rim when they ask to.
//
// The view owns whether its camera draws: switching the view off switches the camera off,
// and back on with it. Icons are children of the view, made as markers appear and reused;
// a steady frame makes none.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

template <class C> class TypeBuilder;
class Camera;
class MapMarker;
class MinimapCamera;
class RectTransform;
class UIImage;

class MinimapView : public Component {
public:
    Handle<Camera> mapCamera;
    bool circular = true;
    float iconScale = 1.0f;  // all marker icons of this view at this size (a big map may want larger)

    MinimapView() { SetPhases(Phase::LateUpdate); }

    // Where a world point lands in the view's rect, in its local units relative to the
    // rect's centre, and whether that is inside the view (the circle when circular).
    bool ViewPoint(Vector3 world, Vector2& out) const;
    // The icons on show now (for tests and tools).
    int visibleIcons() const { return visible_; }

    static void Reflect(TypeBuilder<MinimapView>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FitCamera();
    void PlaceIcons();
    UIImage* Icon(size_t index);

    std::vector<Handle<UIImage>> icons_;
    std::vector<MapMarker*> sorted_;
    int visible_ = 0;
};

}  // namespace eng
