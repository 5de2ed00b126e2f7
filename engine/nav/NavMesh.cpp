/*
 * Answers point, path and line queries on the baked mesh through Detour. Each query resets its
 * outputs, rejects an empty mesh or non-finite input, and snaps its starting point to a polygon
 * with Nearest. Paths then take two steps: a search for a chain of polygons, and a pass that pulls
 * a straight line through the chain to get corners. Detour reads and writes points through the
 * address of x, so Vector3 must stay three consecutive floats.
 */
#include "engine/nav/NavMesh.h"

#include <cfloat>
#include <cmath>

#include "engine/nav/NavMeshInternal.h"

namespace eng {
namespace {
// Rejects NaN and infinity before they reach Detour's spatial lookup.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Longest path the synchronous queries follow; a street grid of a few hundred metres
// stays far below it.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
}  // namespace

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

void NavMesh::Clear() { impl_->Free(); }
bool NavMesh::IsValid() const { return impl_->query != nullptr; }
const NavBakeSettings& NavMesh::settings() const { return impl_->settings; }
int NavMesh::polygonCount() const { return impl_->polygons; }
int NavMesh::tileCount() const { return impl_->tiles; }

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    // Written as !(maxDistance >= 0) so that NaN is refused too; a plain maxDistance < 0 test
    // would let it through.
    if (!IsValid() || !Finite(point) || !(maxDistance >= 0) || !std::isfinite(maxDistance)) return false;
    Vector3 onMesh;
    // A distance of 0 still needs a box with some volume to find the polygon under the point.
    float ext = std::max(maxDistance, 0.001f);
    if (!impl_->Nearest(point, {ext, ext, ext}, onMesh)) return false;
    // The search box is wider than the sphere in its corners.
    float d = Vector3::Distance(point, onMesh);
    // With a limit of 1, a point offset by 0.9 on each axis is about 1.56 away and is refused. The
    // small slack absorbs rounding when the limit is 0 or just met.
    if (d > maxDistance + 1e-4f) return false;
    hit.position = onMesh;
    hit.distance = d;
    hit.normal = Vector3::up();
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, NavPathStatus* status) const {
    corners.clear();
    if (status) *status = NavPathStatus::Invalid;
    if (!IsValid() || !Finite(from) || !Finite(to)) return false;
    Impl& m = *impl_;
    Vector3 start, end;
    dtPolyRef startRef = m.Nearest(from, kNavEndpointExtents, start);
    dtPolyRef endRef = m.Nearest(to, kNavEndpointExtents, end);
    if (!startRef || !endRef) return false;

    // Kept per thread so that repeated queries reuse the storage; the contents matter only within
    // one call.
    static thread_local std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    dtStatus st = m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, polys.data(), &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // A chain that ends on another polygon counts as partial even without Detour's flag.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || polys[npolys - 1] != endRef;
    if (polys[npolys - 1] != endRef) {
        // The search stopped short: aim for the point of its last polygon nearest the goal.
        Vector3 clamped;
        if (dtStatusSucceed(m.query->closestPointOnPoly(polys[npolys - 1], &end.x, &clamped.x, nullptr))) end = clamped;
    }
    static thread_local std::vector<float> straight(kMaxCorners * 3);
    int n = 0;
    // Corners come back as packed x, y, z triples, hence three floats for each of kMaxCorners. The
    // two null arguments skip the per-corner flags and polygon references.
    st = m.query->findStraightPath(&start.x, &end.x, polys.data(), npolys, straight.data(), nullptr, nullptr, &n,
                                   kMaxCorners);
    if (dtStatusFailed(st) || n == 0) return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    if (status) *status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return true;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    if (!IsValid() || !Finite(from) || !Finite(to)) return false;
    Impl& m = *impl_;
    Vector3 start;
    dtPolyRef startRef = m.Nearest(from, kNavEndpointExtents, start);
    if (!startRef) return false;
    float t = 0;
    Vector3 normal;
    static thread_local std::vector<dtPolyRef> polys(kMaxPathPolys);
    int npolys = 0;
    dtStatus st = m.query->raycast(startRef, &start.x, &to.x, &m.filter, &t, &normal.x, polys.data(), &npolys,
                                   kMaxPathPolys);
    if (dtStatusFailed(st)) return false;
    // Detour leaves t at FLT_MAX when no edge was met; otherwise t is the fraction of the line
    // covered.
    if (t == FLT_MAX) {
        // Reached the end: report where the line ends on the mesh, not blocked.
        hit.position = Vector3{to.x, start.y, to.z};
        // Detour's ray ignores height, so y is taken from the last polygon crossed, with the
        // start's height as fallback.
        float h = 0;
        if (npolys > 0 && dtStatusSucceed(m.query->getPolyHeight(polys[npolys - 1], &hit.position.x, &h)))
            hit.position.y = h;
        hit.distance = Vector3::Distance(start, hit.position);
        return false;
    }
    // For a line from x = 0 to x = 10 with t = 0.3, the stop is at x = 3.
    hit.position = Vector3::LerpUnclamped(start, to, t);
    // The interpolated height follows the straight line, not the ground, so the polygon's height
    // replaces it where available.
    float h = 0;
    if (npolys > 0 && dtStatusSucceed(m.query->getPolyHeight(polys[npolys - 1], &hit.position.x, &h)))
        hit.position.y = h;
    hit.normal = normal;
    hit.distance = Vector3::Distance(start, hit.position);
    hit.hit = true;
    return true;
}

}  // namespace eng
