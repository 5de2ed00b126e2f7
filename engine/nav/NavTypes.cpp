/*
 * Registers the two nav components and creates the NavSystem singleton; a static flag turns repeat
 * calls into no-ops.
 */
#include "engine/nav/NavTypes.h"

#include "engine/content/Reflect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/WaypointFollower.h"

namespace eng {

void RegisterNavTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<NavMeshAgent>();
    Types::Register<WaypointFollower>();
    NavSystem::Get();
}

}  // namespace eng
