/*
 * Exposes a marker's fields by name for reflection and keeps enabled markers in a shared registry,
 * which All returns by reference, so the list changes as markers come and go.
 */
#include "engine/render/MapMarker.h"

#include "engine/content/FieldCodecs.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteField.h"

namespace eng {

void MapMarker::Reflect(TypeBuilder<MapMarker>& t) {
    t.Field("icon", &MapMarker::icon).Field("color", &MapMarker::color).Field("size", &MapMarker::size);
    t.Field("rotateWithObject", &MapMarker::rotateWithObject).Field("clampToEdge", &MapMarker::clampToEdge);
    t.Field("order", &MapMarker::order);
}

const ComponentList<MapMarker>& MapMarker::All() { return RenderRegistry<MapMarker>::Items(); }

void MapMarker::OnEnable() { RenderRegistry<MapMarker>::Add(this); }
void MapMarker::OnDisable() { RenderRegistry<MapMarker>::Remove(this); }
// Covers destruction without a prior OnDisable, so the registry keeps no dangling pointer.
MapMarker::~MapMarker() { RenderRegistry<MapMarker>::Remove(this); }

}  // namespace eng
