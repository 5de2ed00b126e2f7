#pragma once
// WaypointGroup: a patrol route. Its waypoints are its child objects in order, or the
// listed objects when `waypoints` is filled in content; NPCs and spawners name the group.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class WaypointGroup : public eng::Component {
public:
    std::vector<eng::Handle<eng::Transform>> waypoints;

    // The waypoint at a 0-based index, or null when there is none.
    eng::Transform* At(int index) const;
    int Count() const;

    static void Reflect(eng::TypeBuilder<WaypointGroup>& t);

protected:
    void Awake() override;
};
