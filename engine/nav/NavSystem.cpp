/*
 * Ties NavMeshAgent components to a Detour crowd running on the baked mesh. Bake and ClearNavMesh
 * both end in ActivateMesh, which drops the old crowd and places the agents on the new mesh. Each
 * frame Update prepares the agents, steps the crowd once and applies the results;
 * RequestDestination only records a target that Prepare sends later. An agent's crowdIndex_ is its
 * link to the crowd: -1 means it is not in it, and it must be reset whenever the crowd is
 * replaced. seenVersion_ tells the system's own transform writes from those of game code.
 */
#include "engine/nav/NavSystem.h"

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInternal.h"
#if defined(PRECINCT_NAV_WITH_PHYSICS)
#include "engine/physics/Physics.h"
#endif

namespace eng {
namespace {

// An agent counts as arrived this close to its path's end even with stoppingDistance 0:
// the crowd eases in over the last stretch and would otherwise creep for a long time.
constexpr float kArriveEpsilon = 0.05f;
// Slowest speed the braking ramp asks for, so an agent always reaches its stop point.
constexpr float kMinBrakingSpeed = 0.25f;
// Widest agent the crowd's neighbour grid is sized for.
constexpr float kCrowdMaxAgentRadius = 2.0f;
constexpr int kInitialCrowdCapacity = 64;
// An agent further than this above or below the mesh is not on it.
constexpr float kPlaceVertical = 1.0f;

float Horizontal(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }

// The three stages between asking for a target and having its final path.
bool IsPending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Turns the component's fields into crowd parameters, with out-of-range values pulled in. The
// upper limit on radius is the value the crowd was initialised with. Prepare calls this each
// frame, so changes to the fields take effect on the next step.
dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::clamp(a.radius, 0.05f, kCrowdMaxAgentRadius);
    p.height = std::max(a.height, 0.1f);
    p.maxAcceleration = std::max(a.acceleration, 0.0f);
    p.maxSpeed = std::max(a.speed, 0.0f);
    // Both ranges scale with size: a radius of 0.5 looks for neighbours within 6 units and for
    // path shortcuts within 15.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Slot 0 of the avoidance settings and of the filters is the one Crowd::Make configures, so
    // these indices must stay in step with it.
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

}  // namespace

struct NavSystem::Crowd {
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    ~Crowd() { dtFreeCrowd(crowd); }

    // Returns null after logging when Detour can't set the crowd up; callers then run without one.
    // The crowd keeps a pointer to the mesh, so it has to be replaced whenever the mesh is.
    static std::unique_ptr<Crowd> Make(NavMesh& mesh, int capacity) {
        auto c = std::make_unique<Crowd>();
        c->crowd = dtAllocCrowd();
        c->capacity = capacity;
        if (!c->crowd || !c->crowd->init(capacity, kCrowdMaxAgentRadius, mesh.impl().nav)) {
            Log::Line("Nav: could not set up agents for the nav mesh");
            return nullptr;
        }
        // Medium avoidance quality: a phone runs dozens of agents, and the finer sampling
        // changes little on streets.
        dtObstacleAvoidanceParams oa;
        // Starts from Detour's defaults, so the fields not set below keep sensible values.
        std::memcpy(&oa, c->crowd->getObstacleAvoidanceParams(0), sizeof(oa));
        oa.velBias = 0.5f;
        oa.adaptiveDivs = 5;
        oa.adaptiveRings = 2;
        oa.adaptiveDepth = 2;
        c->crowd->setObstacleAvoidanceParams(0, &oa);
        c->crowd->getEditableFilter(0)->setIncludeFlags(kNavWalkableFlag);
        return c;
    }
};

NavSystem& NavSystem::Get() {
    // Never destroyed: agents still alive at exit unregister from it while the runtime
    // tears down, after function statics would already be gone.
    static NavSystem* system = new NavSystem();
    return *system;
}

NavSystem::NavSystem() : mesh_(std::make_unique<NavMesh>()) {
#if defined(PRECINCT_NAV_WITH_PHYSICS)
    // Without physics source_ stays empty until SetGeometrySource is called, and BakeFromSettings
    // then skips the bake.
    source_ = [](std::vector<Vector3>& v, std::vector<int>& i, int mask) { Physics::CollectStaticTriangles(v, i, mask); };
#endif
    Runtime::Get().Install(SystemSlot::Navigation, this);
    SceneManager::AddSceneLoaded([this](const Scene&) { OnSceneLoaded(); }, /*persistent=*/true);
}

NavSystem::~NavSystem() = default;

void NavSystem::SetGeometrySource(GeometrySource source) { source_ = std::move(source); }

// ---- baking -----------------------------------------------------------------------------------

bool NavSystem::Bake(const std::vector<Vector3>& verts, const std::vector<int>& indices, const NavBakeSettings& settings) {
    bool ok = mesh_->Bake(verts, indices, settings);
    if (ok)
        Log::Line("Nav mesh baked: " + std::to_string(mesh_->polygonCount()) + " polygons in " +
                  std::to_string(mesh_->tileCount()) + " tiles from " + std::to_string(indices.size() / 3) +
                  " triangles");
    // Runs after a failed bake too: the old mesh was cleared before the attempt, so the agents
    // must leave the crowd that was built on it.
    ActivateMesh();
    return ok;
}

void NavSystem::ClearNavMesh() {
    mesh_->Clear();
    ActivateMesh();
}

// Accepts true for the defaults, false for no mesh, or an object that overrides single settings. A
// key that is unknown or has the wrong type is logged and skipped, and the bake goes on without
// it. The ways out that don't bake clear the old mesh first, so it can't stay in use by mistake.
bool NavSystem::BakeFromSettings(const nlohmann::json& nav) {
    NavBakeSettings s;
    // -1 has every bit set, so no layer is left out unless the settings give a mask.
    int layerMask = -1;
    if (nav.is_boolean()) {
        if (!nav.get<bool>()) {
            ClearNavMesh();
            return false;
        }
    } else if (nav.is_object()) {
        // Tracks whether cellHeight was really set. If not, a numeric cellSize also sets the
        // height: 0.3 gives 0.15. With neither given, both keep their defaults.
        bool cellHeightGiven = false;
        for (auto it = nav.begin(); it != nav.end(); ++it) {
            const std::string& key = it.key();
            const nlohmann::json& v = it.value();
            float* target = nullptr;
            if (key == "agentRadius") target = &s.agentRadius;
            else if (key == "agentHeight") target = &s.agentHeight;
            else if (key == "agentClimb") target = &s.agentClimb;
            else if (key == "agentSlope") target = &s.agentSlope;
            else if (key == "cellSize") target = &s.cellSize;
            else if (key == "cellHeight") { target = &s.cellHeight; cellHeightGiven = true; }
            else if (key == "minRegionArea") target = &s.minRegionArea;
            else if (key == "tileSize" || key == "layerMask") {
                // A number written as 64.0 is a floating point value in JSON and is turned down
                // here too.
                if (!v.is_number_integer()) {
                    Log::Line("Scene settings: navigation." + key + " should be a whole number; using the default");
                    continue;
                }
                (key == "tileSize" ? s.tileSize : layerMask) = v.get<int>();
                continue;
            } else {
                Log::Line("Scene settings: unknown navigation key '" + key + "' ignored");
                continue;
            }
            if (!v.is_number()) {
                Log::Line("Scene settings: navigation." + key + " should be a number; using the default");
                // A cellHeight that can't be read counts as not given, so it can still follow
                // cellSize.
                if (key == "cellHeight") cellHeightGiven = false;
                continue;
            }
            *target = v.get<float>();
        }
        // Voxels half as tall as wide keep steps and clearances as precise as corners.
        if (!cellHeightGiven && nav.contains("cellSize") && nav["cellSize"].is_number()) s.cellHeight = s.cellSize * 0.5f;
    } else {
        Log::Line("Scene settings: 'navigation' should be an object or true; no nav mesh");
        ClearNavMesh();
        return false;
    }
    if (!source_) {
        Log::Line("Nav bake skipped: no geometry source");
        ClearNavMesh();
        return false;
    }
    std::vector<Vector3> verts;
    std::vector<int> indices;
    source_(verts, indices, layerMask);
    return Bake(verts, indices, s);
}

// A scene without navigation settings must clear the mesh, or agents would go on walking on that
// of the scene before.
void NavSystem::OnSceneLoaded() {
    const Json& settings = ActiveSceneSettings();
    if (settings.is_object() && settings.contains("navigation"))
        BakeFromSettings(settings["navigation"]);
    else
        ClearNavMesh();
}

// A new mesh (or none): every agent is placed again and keeps heading for its destination.
void NavSystem::ActivateMesh() {
    // Indices are reset before the crowd goes, so that Place does not try to remove agents from
    // the new crowd by their old numbers.
    for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
    crowd_.reset();
    if (mesh_->IsValid()) {
        // Leaves room for at least twice the current agents: 32 fit the initial 64, while 40 need
        // 80 and get 128.
        int capacity = kInitialCrowdCapacity;
        while (capacity < static_cast<int>(agents_.size()) * 2) capacity *= 2;
        crowd_ = Crowd::Make(*mesh_, capacity);
    }
    for (NavMeshAgent* a : agents_) {
        // An agent that does not drive its transform is placed where the simulation last had it,
        // as its object may be elsewhere.
        Vector3 at = a->updatePosition ? a->transform()->position() : a->nextPosition_;
        bool placed = Place(a, at);
        if (placed && a->hasDestination_ && !a->arrived_) {
            Vector3 onMesh;
            // Polygon references belong to one mesh, so the old targetRef_ is useless now and the
            // destination is looked up again. Place has already forgotten the path of an agent
            // that found no ground.
            a->targetRef_ = mesh_->impl().Nearest(a->destination_, kNavEndpointExtents, onMesh);
            if (a->targetRef_) {
                a->destination_ = onMesh;
                a->requestQueued_ = true;
                continue;
            }
        }
        if (placed) ForgetPath(a);  // arrived, or its destination is gone from the new mesh
    }
}

// ---- agents ------------------------------------------------------------------------------------

void NavSystem::Register(NavMeshAgent* agent) {
    if (!agents_.Add(agent)) return;
    agent->registered_ = true;
    Place(agent, agent->transform()->position());
}

void NavSystem::Unregister(NavMeshAgent* agent) {
    if (!agents_.Remove(agent)) return;
    agent->registered_ = false;
    RemoveFromCrowd(agent);
    agent->velocity_ = agent->desiredVelocity_ = Vector3{};
    ForgetPath(agent);  // a disabled agent starts afresh when enabled again
}

void NavSystem::RemoveFromCrowd(NavMeshAgent* agent) {
    // With no crowd there is nothing to remove from, but the index is still reset.
    if (agent->crowdIndex_ >= 0 && crowd_) crowd_->crowd->removeAgent(agent->crowdIndex_);
    agent->crowdIndex_ = -1;
}

bool NavSystem::IsWalking(const NavMeshAgent* agent) const {
    if (!crowd_ || agent->crowdIndex_ < 0) return false;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(agent->crowdIndex_);
    return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

// Puts the agent into the crowd at the mesh point nearest to position, leaving its old slot first.
// On success the destination fields are kept, but the new slot has no target, so the caller must
// queue the request again. On failure the path is forgotten and the agent stays out of the crowd.
bool NavSystem::Place(NavMeshAgent* agent, Vector3 position) {
    RemoveFromCrowd(agent);
    agent->velocity_ = agent->desiredVelocity_ = Vector3{};
    agent->nextPosition_ = position;
    // Recorded even if placing fails, so FollowTransform tries again only after the object has
    // moved, not on each frame.
    agent->seenVersion_ = agent->transform()->version();
    auto offMesh = [&]() {
        ForgetPath(agent);
        return false;
    };
    if (!crowd_) return offMesh();
    // A point against a wall is up to a radius (plus voxel rounding) from the mesh.
    float reach = std::max(1.0f, agent->radius * 2.0f);
    Vector3 onMesh;
    if (!mesh_->impl().Nearest(position, {reach, kPlaceVertical, reach}, onMesh)) return offMesh();
    // The search finds polygons that touch the box, and the nearest point on a large one can lie
    // outside it, so the distance is checked again.
    if (std::fabs(onMesh.y - position.y) > kPlaceVertical || Horizontal(onMesh, position) > reach) return offMesh();
    dtCrowdAgentParams params = ParamsFor(*agent);
    int idx = crowd_->crowd->addAgent(&onMesh.x, &params);
    // A negative index means the crowd is full. Growing renumbers the other agents and may leave
    // no crowd at all, hence the second check. This agent's index is -1 here, so GrowCrowd does
    // not add it as well.
    if (idx < 0) {
        GrowCrowd();
        if (!crowd_) return offMesh();
        idx = crowd_->crowd->addAgent(&onMesh.x, &params);
        if (idx < 0) return offMesh();
    }
    agent->crowdIndex_ = idx;
    agent->nextPosition_ = onMesh;
    if (agent->updatePosition) agent->transform()->SetPosition(onMesh);
    // Read again after our own SetPosition, or FollowTransform would take that write for a move by
    // game code.
    agent->seenVersion_ = agent->transform()->version();
    return true;
}

// The crowd has a fixed size; when it fills up it is rebuilt twice as large, and the
// agents in it carry on from where they stand.
void NavSystem::GrowCrowd() {
    int capacity = crowd_ ? crowd_->capacity * 2 : kInitialCrowdCapacity;
    // Position and velocity are copied out because the old crowd is destroyed before the agents
    // join the new one.
    struct Saved { NavMeshAgent* agent; Vector3 pos, vel; };
    std::vector<Saved> saved;
    for (NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->crowd->getAgent(a->crowdIndex_);
        saved.push_back({a, V(ag->npos), V(ag->vel)});
        a->crowdIndex_ = -1;
    }
    crowd_ = Crowd::Make(*mesh_, capacity);
    if (!crowd_) return;
    for (const Saved& s : saved) {
        dtCrowdAgentParams params = ParamsFor(*s.agent);
        int idx = crowd_->crowd->addAgent(&s.pos.x, &params);
        s.agent->crowdIndex_ = idx;
        if (idx < 0) continue;
        // addAgent starts an agent at rest; restoring the velocity avoids a visible stutter.
        std::memcpy(crowd_->crowd->getEditableAgent(idx)->vel, &s.vel.x, sizeof(float) * 3);
        // The new slot knows no target, so Prepare has to send it again. Agents that have arrived
        // are left standing.
        if (s.agent->hasDestination_ && !s.agent->arrived_ && !s.agent->stopped_) s.agent->requestQueued_ = true;
    }
}

// Snaps the target to the mesh and queues it; the crowd hears of it in the next Prepare. When it
// returns false, the earlier destination is untouched. Of several calls before one update, the
// last wins.
bool NavSystem::RequestDestination(NavMeshAgent* agent, Vector3 target) {
    if (!IsWalking(agent)) return false;
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z)) return false;
    Vector3 onMesh;
    dtPolyRef ref = mesh_->impl().Nearest(target, kNavEndpointExtents, onMesh);
    if (!ref) return false;
    agent->destination_ = onMesh;
    agent->targetRef_ = ref;
    agent->hasDestination_ = true;
    agent->requestQueued_ = true;
    agent->arrived_ = false;
    agent->coasting_ = false;
    return true;
}

void NavSystem::CancelMove(NavMeshAgent* agent) {
    ForgetPath(agent);
    if (crowd_ && agent->crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
}

void NavSystem::ForgetPath(NavMeshAgent* agent) {
    agent->requestQueued_ = agent->pathPending_ = agent->hasPath_ = false;
    agent->hasDestination_ = agent->arrived_ = agent->coasting_ = false;
    agent->remaining_ = 0;
    agent->pathStatus_ = NavPathStatus::Invalid;
}

// Unlike CancelMove this keeps the destination and targetRef_, so setting requestQueued_ later is
// enough to move on.
void NavSystem::Halt(NavMeshAgent* agent) {
    agent->coasting_ = false;
    agent->pathPending_ = false;
    if (crowd_ && agent->crowdIndex_ >= 0) crowd_->crowd->resetMoveTarget(agent->crowdIndex_);
}

void NavSystem::FollowTransform(NavMeshAgent* agent) {
    if (!agent->registered_ || !agent->updatePosition) return;
    Transform* tr = agent->transform();
    if (tr->version() == agent->seenVersion_) return;
    // Game code moved the object: the agent goes with it rather than pulling it back.
    bool moving = agent->hasDestination_ && !agent->arrived_;
    if (Place(agent, tr->position()) && moving) agent->requestQueued_ = true;
}

// ---- the frame ---------------------------------------------------------------------------------

void NavSystem::OnReset() {
    for (NavMeshAgent* a : agents_) {
        // Agents are detached by hand, since the crowd and the list are dropped whole rather than
        // agent by agent.
        a->registered_ = false;
        a->crowdIndex_ = -1;
    }
    agents_.Clear();
    crowd_.reset();
    mesh_->Clear();
}

void NavSystem::Update() {
    float dt = Time::deltaTime();
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f) || !crowd_) return;
    agents_.ForEach([&](NavMeshAgent* a) { Prepare(a); });
    // Prepare can place an agent and so grow the crowd; if that fails, there is none left to step.
    if (!crowd_) return;
    crowd_->crowd->update(dt, nullptr);
    agents_.ForEach([&](NavMeshAgent* a) { Apply(a, dt); });
}

// Before the crowd steps: follow teleports, send new destinations, set this frame's speed.
void NavSystem::Prepare(NavMeshAgent* a) {
    // Comes first because it may take the agent out of the crowd or give it a new index; neither
    // may be read before this.
    FollowTransform(a);
    if (a->crowdIndex_ < 0 || !crowd_) return;
    dtCrowd* crowd = crowd_->crowd;
    const int idx = a->crowdIndex_;
    // While the agent is stopped the request stays queued, and it goes out in the first frame
    // after it is released.
    if (a->requestQueued_ && !a->stopped_) {
        a->requestQueued_ = false;
        if (crowd->requestMoveTarget(idx, static_cast<dtPolyRef>(a->targetRef_), &a->destination_.x)) {
            a->pathPending_ = true;
            a->arrived_ = false;
            a->coasting_ = false;
        }
    }
    // Read after the request above, so a new target already shows as requesting and the block
    // below does not brake or coast for the old path.
    const dtCrowdAgent* ag = crowd->getAgent(idx);
    dtCrowdAgentParams params = ParamsFor(*a);
    const bool endInSight = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!a->stopped_ && !a->arrived_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && endInSight) {
        if (a->autoBraking) {
            // Top speed from which the agent can still stop at the stopping distance.
            float room = std::max(a->remaining_ - a->stoppingDistance, 0.0f);
            // From v * v = 2 * a * d: with an acceleration of 8 and 1 unit of room the cap is 4,
            // with 0.25 it is 2. remaining_ comes from the last Apply, so it is one step old.
            float cap = std::sqrt(2.0f * params.maxAcceleration * room);
            params.maxSpeed = std::min(params.maxSpeed, std::max(cap, kMinBrakingSpeed));
        } else if (a->remaining_ <= params.radius * 2.0f + a->stoppingDistance + kArriveEpsilon) {
            // The crowd itself eases in over the last two radii; without braking the
            // agent runs the final, straight stretch at full speed instead.
            a->coasting_ = true;
            // The end is saved now because steering by velocity makes the crowd cut its corridor
            // down to the current polygon, losing the target.
            a->pathEnd_ = V(ag->corridor.getTarget());
        }
    }
    if (a->coasting_ && !a->stopped_) {
        Vector3 to = a->pathEnd_ - V(ag->npos);
        to.y = 0;
        Vector3 vel = to.normalized() * params.maxSpeed;
        // Sent anew each frame, so the direction still points at the end after other agents have
        // pushed this one aside.
        crowd->requestMoveVelocity(idx, &vel.x);
    }
    crowd->updateAgentParameters(idx, &params);
}

// After the crowd steps: read the result back, detect arrival, move the object.
void NavSystem::Apply(NavMeshAgent* a, float dt) {
    if (a->crowdIndex_ < 0 || !crowd_) {
        a->velocity_ = a->desiredVelocity_ = Vector3{};
        return;
    }
    dtCrowd* crowd = crowd_->crowd;
    const int idx = a->crowdIndex_;
    const dtCrowdAgent* ag = crowd->getAgent(idx);
    // The destination is kept: if game code then moves the object onto the mesh, FollowTransform
    // places the agent and it heads on.
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
        // The ground under the agent is gone from the mesh.
        RemoveFromCrowd(a);
        a->velocity_ = a->desiredVelocity_ = Vector3{};
        return;
    }
    const Vector3 pos = V(ag->npos);
    a->nextPosition_ = pos;
    a->velocity_ = V(ag->vel);
    // The crowd does not update dvel for an agent without a target, so the old value would linger.
    a->desiredVelocity_ = ag->targetState == DT_CROWDAGENT_TARGET_NONE ? Vector3{} : V(ag->dvel);

    const unsigned char state = ag->targetState;
    a->pathPending_ = IsPending(state);
    bool arrive = false;
    if (state == DT_CROWDAGENT_TARGET_FAILED) {
        Log::Line("NavMeshAgent '" + a->gameObject()->name + "': no path to the destination");
        // Clears the failed state, so the message is logged once and not on each frame.
        crowd->resetMoveTarget(idx);
        a->hasPath_ = a->hasDestination_ = false;
        a->remaining_ = 0;
        a->pathStatus_ = NavPathStatus::Invalid;
    } else if (state == DT_CROWDAGENT_TARGET_VALID || a->pathPending_) {
        // While a long search waits its turn the crowd already walks a provisional path, so those
        // states count as having one.
        a->hasPath_ = state != DT_CROWDAGENT_TARGET_REQUESTING;
        a->pathEnd_ = V(ag->corridor.getTarget());
        if (state == DT_CROWDAGENT_TARGET_VALID)
            a->pathStatus_ = ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
        // Length along the corners the crowd looks ahead to, then straight to the end.
        float rem = 0;
        Vector3 from = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
            Vector3 c = V(&ag->cornerVerts[i * 3]);
            rem += Vector3::Distance(from, c);
            from = c;
        }
        const bool endInSight = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
        if (!endInSight) rem += Vector3::Distance(from, a->pathEnd_);
        a->remaining_ = rem;
        // A pending path is provisional and its end is not the goal, so only a valid one can count
        // as arrival. A partial path is valid too: the agent arrives at its last reachable point,
        // with the status still Partial.
        arrive = state == DT_CROWDAGENT_TARGET_VALID && endInSight &&
                 rem <= std::max(a->stoppingDistance, kArriveEpsilon);
    } else if (a->coasting_ && state == DT_CROWDAGENT_TARGET_VELOCITY) {
        Vector3 to = a->pathEnd_ - pos;
        to.y = 0;
        a->remaining_ = to.magnitude();
        // At 8 units per second and 30 frames a step is about 0.27, enough to jump over the 0.05
        // zone. The dot product catches that: it is zero or less once the end lies behind the
        // agent, and also when the agent stands still.
        arrive = a->remaining_ <= std::max(a->stoppingDistance, kArriveEpsilon) ||
                 Vector3::Dot(to, a->velocity_) <= 0.0f;
    } else if (a->arrived_) {
        a->remaining_ = Horizontal(pos, a->pathEnd_);
    }
    if (arrive) {
        // Without this the crowd would go on steering at the end point. hasDestination_ stays set,
        // and arrived_ keeps later code from sending the request again.
        crowd->resetMoveTarget(idx);
        a->arrived_ = true;
        a->coasting_ = false;
    }

    Transform* tr = a->transform();
    if (a->updatePosition) tr->SetPosition(pos);
    if (a->updateRotation) {
        Vector3 flat{a->velocity_.x, 0.0f, a->velocity_.z};
        float speed2 = flat.sqrMagnitude();
        // This is a squared speed, so the limit is 0.01 units per second; below that the direction
        // is mostly noise and the agent would twitch.
        if (speed2 > 1e-4f) {
            Quaternion current = tr->rotation();
            // Walking straight on is the common case: leave the transform alone.
            Vector3 fwd = current * Vector3::forward();
            // The dot product is speed times the cosine of the angle, so the turn is skipped
            // within about a quarter of a degree. Otherwise an angularSpeed of 120 with a step of
            // 0.02 turns by at most 2.4 degrees.
            if (Vector3::Dot(fwd, flat) < 0.99999f * std::sqrt(speed2)) {
                Quaternion target = Quaternion::LookRotation(flat);
                tr->SetRotation(Quaternion::RotateTowards(current, target, std::max(a->angularSpeed, 0.0f) * dt));
            }
        }
    }
    // Taken after both writes above, so the next FollowTransform reacts only to changes made by
    // others.
    a->seenVersion_ = tr->version();
}

}  // namespace eng
