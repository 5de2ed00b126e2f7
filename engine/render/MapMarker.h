#pragma once
// MapMarker: shows its object on the map views (engine/ui/MinimapView) as an icon that
// follows the object. A marker is on the maps while it is enabled on an active object, so
// an object that is switched off or destroyed leaves the maps by itself; Remove takes a
// marker off while its object stays (an NPC that died but lies in the street).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

template <class C> class TypeBuilder;

class MapMarker : public Component {
public:
    std::shared_ptr<Sprite> icon;  // null: a plain square of `color`
    Color color = Color::white();
    float size = 28.0f;             // canvas units
    bool rotateWithObject = false;  // turns with the object's heading (a player's arrow)
    bool clampToEdge = false;       // outside a view it stays on the rim instead of vanishing
    int order = 0;                  // higher draws on top of lower

    void Remove() { SetEnabled(false); }

    // The markers on the maps now (a ComponentList: not in the order they joined).
    static const ComponentList<MapMarker>& All();

    ~MapMarker() override;
    static void Reflect(TypeBuilder<MapMarker>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
