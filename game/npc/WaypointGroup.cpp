/*
 * Offers a route's waypoints by index, taking the children at Awake if none were listed.
 */
#include "game/npc/WaypointGroup.h"

#include "engine/content/FieldCodecs.h"

using namespace eng;

void WaypointGroup::Reflect(TypeBuilder<WaypointGroup>& t) { t.Field("waypoints", &WaypointGroup::waypoints); }

void WaypointGroup::Awake() {
    if (!waypoints.empty()) return;
    for (int i = 0; i < transform()->childCount(); ++i) waypoints.emplace_back(transform()->GetChild(i));
}

Transform* WaypointGroup::At(int index) const {
    // Tested as a signed number first, because the cast to size_t would turn -1 into a huge index.
    if (index < 0 || index >= Count()) return nullptr;
    return waypoints[size_t(index)].get();
}

int WaypointGroup::Count() const { return static_cast<int>(waypoints.size()); }
