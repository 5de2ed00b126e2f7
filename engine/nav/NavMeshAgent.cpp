/*
 * Holds an agent's settings and path state, while NavSystem plans and moves it. Enabling registers
 * the agent and disabling unregisters it. The calls here check whether the agent can act, then
 * forward to NavSystem or set flags that it picks up on its next update.
 */
#include "engine/nav/NavMeshAgent.h"

#include <limits>

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavSystem.h"

namespace eng {

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed);
    t.Field("acceleration", &NavMeshAgent::acceleration);
    t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.Field("autoBraking", &NavMeshAgent::autoBraking);
    t.Field("radius", &NavMeshAgent::radius);
    t.Field("height", &NavMeshAgent::height);
    t.Field("updatePosition", &NavMeshAgent::updatePosition);
    t.Field("updateRotation", &NavMeshAgent::updateRotation);
    // Goes through SetStopped rather than the raw flag, so a change on a registered agent also
    // halts it or queues a new plan.
    t.Property<bool>(
        "isStopped", [](const NavMeshAgent& a) { return a.isStopped(); },
        [](NavMeshAgent& a, const bool& v) { a.SetStopped(v); });
}

void NavMeshAgent::OnEnable() { NavSystem::Get().Register(this); }
void NavMeshAgent::OnDisable() { NavSystem::Get().Unregister(this); }

bool NavMeshAgent::isOnNavMesh() const {
    // A move of the object since the last navigation update counts at once.
    auto* self = const_cast<NavMeshAgent*>(this);
    NavSystem::Get().FollowTransform(self);
    return NavSystem::Get().IsWalking(this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavSystem& nav = NavSystem::Get();
    // Comes before the IsWalking test, so an object moved since the last update is judged where it
    // stands now.
    nav.FollowTransform(this);
    if (!nav.IsWalking(this)) {
        Log::Line("NavMeshAgent '" + (gameObject() ? gameObject()->name : std::string()) +
                  "': SetDestination needs an active agent on the nav mesh");
        return false;
    }
    return nav.RequestDestination(this, target);
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Repeating the current state must not halt again or queue another plan.
    if (stopped == stopped_) return;
    stopped_ = stopped;
    // An unregistered agent only remembers the flag.
    if (!registered_) return;
    if (stopped)
        NavSystem::Get().Halt(this);
    else if (hasDestination_ && !arrived_)
        requestQueued_ = true;  // plans again from where it stands
}

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a check such as remainingDistance() <= stoppingDistance from reporting
    // arrival before the path is known.
    if (pathPending()) return std::numeric_limits<float>::infinity();
    return hasPath_ ? remaining_ : 0.0f;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!registered_) return false;
    NavSystem& nav = NavSystem::Get();
    // The search reaches twice the radius but at least 1 m: radius 0.4 gives 1 m, radius 0.8 gives
    // 1.6 m.
    NavMeshHit hit;
    // Check first, so that a failed warp leaves the agent where it was.
    if (!nav.navMesh().SamplePosition(position, std::max(1.0f, radius * 2.0f), hit)) return false;
    nav.CancelMove(this);
    return nav.Place(this, hit.position);
}

void NavMeshAgent::ResetPath() {
    // Without registration the flags are cleared here directly; stopped_ is left out, so a stopped
    // agent stays stopped.
    if (registered_) NavSystem::Get().CancelMove(this);
    else requestQueued_ = pathPending_ = hasPath_ = hasDestination_ = arrived_ = coasting_ = false;
}

}  // namespace eng
