#pragma once
// NavSystem: owns the active nav mesh, bakes it when a scene loads, and moves every
// NavMeshAgent once a frame.
//
// A scene asks for a bake with a "navigation" object in its settings:
//   "navigation": { "agentRadius": 0.4, "agentHeight": 1.8, "agentClimb": 0.4,
//                   "agentSlope": 45, "cellSize": 0.2, "cellHeight": 0.1, "layerMask": -1 }
// (any key may be left out; `true` bakes with the defaults). Scenes without it have no mesh.
// The triangles come from a geometry source: the static colliders when physics is
// linked, or whatever SetGeometrySource installs.
//
// Agents are moved by a Detour crowd: it keeps each agent's path corridor, avoids other
// agents and spreads long path searches over frames so one frame never pays for many.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ComponentList.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshAgent;

class NavSystem : public System {
public:
    // The system, registered with the runtime on first use.
    static NavSystem& Get();

    // Fills triangle soup of the static world for a layer mask (bit per layer).
    using GeometrySource = std::function<void(std::vector<Vector3>& verts, std::vector<int>& indices, int layerMask)>;
    void SetGeometrySource(GeometrySource source);
    const GeometrySource& geometrySource() const { return source_; }

    // The active mesh; empty (IsValid false) until something is baked.
    NavMesh& navMesh() { return *mesh_; }
    // Bakes from the given triangles and makes the result active; agents are placed anew.
    bool Bake(const std::vector<Vector3>& verts, const std::vector<int>& indices, const NavBakeSettings& settings = {});
    // Bakes from the geometry source with a scene's "navigation" settings value.
    bool BakeFromSettings(const nlohmann::json& navigation);
    void ClearNavMesh();

    // Number of enabled agents, and of those on the mesh.
    int agentCount() const { return static_cast<int>(agents_.size()); }

    // ---- System
    // Its slot is after tweens, before animation, which reads agents' velocities.
    void Update() override;
    void OnReset() override;

    // ---- used by NavMeshAgent
    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    bool Place(NavMeshAgent* agent, Vector3 position);
    bool RequestDestination(NavMeshAgent* agent, Vector3 target);
    void CancelMove(NavMeshAgent* agent);      // drops the destination and path
    void Halt(NavMeshAgent* agent);            // brakes, keeping the destination
    void FollowTransform(NavMeshAgent* agent); // re-places an agent whose object was moved
    bool IsWalking(const NavMeshAgent* agent) const;

    ~NavSystem() override;

private:
    NavSystem();
    void OnSceneLoaded();
    void ActivateMesh();
    void RemoveFromCrowd(NavMeshAgent* agent);
    void ForgetPath(NavMeshAgent* agent);
    void GrowCrowd();
    void Prepare(NavMeshAgent* agent);
    void Apply(NavMeshAgent* agent, float dt);

    struct Crowd;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<Crowd> crowd_;
    ComponentList<NavMeshAgent> agents_;
    GeometrySource source_;
};

}  // namespace eng
