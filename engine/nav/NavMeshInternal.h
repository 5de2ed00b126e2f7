#pragma once
// What a NavMesh holds in Detour terms; only engine/nav sources (and its benchmark)
// include this, so game code never sees Detour headers.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

namespace eng {

struct NavMesh::Impl {
    dtNavMesh* nav = nullptr;
    // Queries keep scratch state (node pool, open list); the mesh owns one for the
    // game's synchronous queries. Not for use from several threads at once.
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavBakeSettings settings;
    int polygons = 0;
    int tiles = 0;

    ~Impl() { Free(); }
    void Free() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(nav);
        query = nullptr;
        nav = nullptr;
        polygons = 0;
        tiles = 0;
    }

    // The nearest polygon within the box of `halfExtents` around `p`; 0 when none.
    dtPolyRef Nearest(Vector3 p, Vector3 halfExtents, Vector3& onMesh) const {
        if (!query) return 0;
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, nearest))) return 0;
        if (ref) onMesh = {nearest[0], nearest[1], nearest[2]};
        return ref;
    }
};

// Every baked polygon carries this flag; the default query filter includes it.
inline constexpr unsigned short kNavWalkableFlag = 0x01;
// Search box for path ends and agent destinations: far enough to find the mesh from a
// point against a wall (the mesh stops one agent radius short of it).
inline constexpr Vector3 kNavEndpointExtents{2.0f, 2.0f, 2.0f};

}  // namespace eng
