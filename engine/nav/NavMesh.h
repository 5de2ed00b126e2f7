#pragma once
// NavMesh: the walkable surface baked from triangle soup, and queries on it.
//
// Baking voxelises the triangles, keeps the spans an agent of the given size can stand
// on, shrinks them by the agent radius and turns them into convex polygons, tile by
// tile. Positions on the mesh are therefore where an agent's centre may be: the mesh
// stops one radius short of walls.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct NavBakeSettings {
    float agentRadius = 0.4f;   // metres the mesh keeps from walls
    float agentHeight = 1.8f;   // clearance needed under ceilings
    float agentClimb = 0.4f;    // highest step walked up without a ramp
    float agentSlope = 45.0f;   // steepest walkable slope, degrees
    float cellSize = 0.2f;      // voxel width; about half the radius keeps corners tight
    float cellHeight = 0.1f;    // voxel height; bounds the climb and height precision
    int tileSize = 128;         // voxels per tile side (tiles lift the per-tile vertex limit)
    float minRegionArea = 2.5f; // m²: walkable islands smaller than this are dropped
};

struct NavMeshHit {
    Vector3 position;    // the point found (or where a ray stopped)
    Vector3 normal;      // for Raycast: the normal of the edge that stopped it
    float distance = 0;  // from the query point
    bool hit = false;
};

enum class NavPathStatus { Complete, Partial, Invalid };

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh with one baked from `verts` indexed by `indices` (three per
    // triangle, either winding). False, with a log line, on bad input or settings, or
    // when nothing is walkable; the mesh is then empty.
    bool Bake(const std::vector<Vector3>& verts, const std::vector<int>& indices,
              const NavBakeSettings& settings = {});
    void Clear();
    bool IsValid() const;
    const NavBakeSettings& settings() const;
    int polygonCount() const;
    int tileCount() const;

    // The closest point on the mesh within `maxDistance` of `point`.
    bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const;
    // The corners of the shortest path from `from` to `to` (both within 2 m of the mesh),
    // starting at from's point on the mesh. A target that cannot be reached gives a
    // partial path to the closest reachable point; true for complete and partial paths.
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners,
                       NavPathStatus* status = nullptr) const;
    // Walks a straight line over the mesh surface from `from` towards `to`. True when an
    // edge of the mesh stops it before `to`; `hit` then holds the stop point and edge normal.
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const;

    // Recast/Detour state for the navigation system (NavMeshInternal.h).
    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
