// NavMesh::Bake: triangle soup -> Recast polygons -> Detour tiles.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshInternal.h"

namespace eng {
namespace {

// Recast reports its own failures (out of memory, too many vertices) through the context.
// Tiles bake on worker threads, so messages are kept and logged once the workers are done.
class BakeContext : public rcContext {
public:
    // rcContext(true) switches on logging and timing together. Logging has to stay on, because a
    // context with logging off never calls doLog and errors would vanish.
    BakeContext() : rcContext(true) { enableTimer(false); }
    // Borrowed, not owned: each worker points it at the current job's messages before BuildTile
    // runs. While it is null, Report drops the line.
    std::vector<std::string>* sink = nullptr;
    void Report(std::string line) {
        if (sink) sink->push_back("Nav bake: " + std::move(line));
    }

protected:
    // Progress and warning messages are dropped; only errors reach the sink. A negative len is
    // raised to 0 first, since the cast to size_t would turn it into a huge length.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Report(std::string(msg, static_cast<size_t>(std::max(len, 0))));
    }
};

// Returns false so that Bake can log the reason and leave in a single statement.
bool Fail(const std::string& why) {
    Log::Line("Nav bake failed: " + why);
    return false;
}

// Returns the text of the first problem found, or an empty string when the settings can be used.
// The finite test has to come first in each check: a NaN compares false with everything, so "v <
// 0.01f" alone would let it through. The lower bounds on the cell sizes also matter because Bake
// divides by both.
std::string CheckSettings(const NavBakeSettings& s) {
    auto finite = [](float v) { return std::isfinite(v); };
    if (!finite(s.cellSize) || s.cellSize < 0.01f) return "cellSize must be at least 0.01";
    if (!finite(s.cellHeight) || s.cellHeight < 0.01f) return "cellHeight must be at least 0.01";
    if (!finite(s.agentRadius) || s.agentRadius < 0) return "agentRadius must not be negative";
    if (!finite(s.agentHeight) || s.agentHeight <= 0) return "agentHeight must be positive";
    if (!finite(s.agentClimb) || s.agentClimb < 0) return "agentClimb must not be negative";
    if (!finite(s.agentSlope) || s.agentSlope < 0 || s.agentSlope >= 90) return "agentSlope must be in [0, 90)";
    if (s.tileSize < 16 || s.tileSize > 1024) return "tileSize must be in [16, 1024]";
    if (!finite(s.minRegionArea) || s.minRegionArea < 0) return "minRegionArea must not be negative";
    return {};
}

// Owners for the Recast intermediates of one tile.
struct TileScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // BuildTile returns early from many stages and relies on this to release whatever was built so
    // far. Stages it did not reach are still null, which the Recast free functions accept.
    ~TileScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Borrowed views of the arrays in Bake, read by several workers at once and written by none of
// them. tris holds three vertex indices per triangle, while areas and facing hold one entry per
// triangle.
struct BakeInput {
    const float* verts;
    int vertCount;
    const int* tris;
    const unsigned char* areas;
    const signed char* facing;  // +1 faces up, -1 down, 0 upright
};

// Triangle soup has no inside: the floor under a box collider's lid looks like a room
// with a 12 m ceiling and would bake into the mesh. Colliders wind triangles outwards,
// so a floor whose first surface overhead faces up lies inside a solid and is dropped.
// (A ceiling over a real room faces down, into the room.)
void DropFloorsInsideSolids(rcCompactHeightfield& chf, const BakeInput& in, const std::vector<int>& tileTris) {
    constexpr int kBucket = 8;  // voxels per lookup cell
    // Rounded up so that the last, partly filled bucket exists: a field 100 voxels wide gets (100
    // + 7) / 8 = 13 buckets.
    const int bw = (chf.width + kBucket - 1) / kBucket, bh = (chf.height + kBucket - 1) / kBucket;
    const float cell = chf.cs * kBucket;
    std::vector<std::vector<int>> buckets(static_cast<size_t>(bw * bh));
    for (int tri : tileTris) {
        // An upright triangle casts no usable shadow on the x/z plane, so it can't be the surface
        // overhead.
        if (in.facing[tri] == 0) continue;
        const float* v[3] = {&in.verts[in.tris[tri * 3] * 3], &in.verts[in.tris[tri * 3 + 1] * 3],
                             &in.verts[in.tris[tri * 3 + 2] * 3]};
        float lox = std::min({v[0][0], v[1][0], v[2][0]}), hix = std::max({v[0][0], v[1][0], v[2][0]});
        float loz = std::min({v[0][2], v[1][2], v[2][2]}), hiz = std::max({v[0][2], v[1][2], v[2][2]});
        // A triangle may reach past the tile, so its bucket range is clamped to the grid. If it
        // lies wholly outside, the range ends up empty and the loops below do nothing.
        int x0 = std::max(0, static_cast<int>(std::floor((lox - chf.bmin[0]) / cell)));
        int x1 = std::min(bw - 1, static_cast<int>(std::floor((hix - chf.bmin[0]) / cell)));
        int z0 = std::max(0, static_cast<int>(std::floor((loz - chf.bmin[2]) / cell)));
        int z1 = std::min(bh - 1, static_cast<int>(std::floor((hiz - chf.bmin[2]) / cell)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * bw + x)].push_back(tri);
    }
    for (int z = 0; z < chf.height; ++z) {
        for (int x = 0; x < chf.width; ++x) {
            const rcCompactCell& c = chf.cells[x + z * chf.width];
            if (c.count == 0) continue;
            // Triangles were entered in each bucket their x/z bounds touch, so this one list holds
            // every candidate that can lie above or below the column.
            const auto& list = buckets[static_cast<size_t>((z / kBucket) * bw + x / kBucket)];
            const float px = chf.bmin[0] + (x + 0.5f) * chf.cs, pz = chf.bmin[2] + (z + 0.5f) * chf.cs;
            for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
                if (chf.areas[i] == RC_NULL_AREA) continue;
                // Half a voxel up skips the floor's own surface (and a lid's underside on it).
                const float floorY = chf.bmin[1] + (chf.spans[i].y + 0.5f) * chf.ch;
                float nearest = 1e30f;
                int facing = 0;
                for (int tri : list) {
                    const float* a = &in.verts[in.tris[tri * 3] * 3];
                    const float* b = &in.verts[in.tris[tri * 3 + 1] * 3];
                    const float* d = &in.verts[in.tris[tri * 3 + 2] * 3];
                    // Barycentric coordinates of (px, pz) in the triangle's x/z shadow.
                    float det = (b[0] - a[0]) * (d[2] - a[2]) - (d[0] - a[0]) * (b[2] - a[2]);
                    // Seen from above the triangle is almost a line, and dividing by det would
                    // give meaningless coordinates.
                    if (std::fabs(det) < 1e-12f) continue;
                    float u = ((px - a[0]) * (d[2] - a[2]) - (d[0] - a[0]) * (pz - a[2])) / det;
                    float w = ((b[0] - a[0]) * (pz - a[2]) - (px - a[0]) * (b[2] - a[2])) / det;
                    // u weighs corner b and w weighs corner d. Points exactly on an edge count as
                    // inside, so a column on the seam between two triangles is not missed by both.
                    if (u < 0 || w < 0 || u + w > 1) continue;
                    float y = a[1] + u * (b[1] - a[1]) + w * (d[1] - a[1]);
                    // Keeps the lowest surface above the floor. With a floor at 0 and a box lid
                    // facing up at 3, the lid wins and the floor is dropped. Add a ceiling facing
                    // down at 2.5 and that is nearer, so the floor stays.
                    if (y > floorY && y < nearest) {
                        nearest = y;
                        facing = in.facing[tri];
                    }
                }
                // facing is still 0 when nothing was found overhead, so open ground keeps its
                // area.
                if (facing > 0) chf.areas[i] = RC_NULL_AREA;
            }
        }
    }
}

// Builds one tile's Detour data; null when the tile has nothing walkable (or on failure,
// reported through the context).
unsigned char* BuildTile(BakeContext& ctx, const rcConfig& base, const BakeInput& in,
                         const std::vector<int>& tileTris, int tx, int tz, const float* tileMin,
                         const float* tileMax, const NavBakeSettings& s, int& dataSize) {
    if (tileTris.empty()) return nullptr;
    // base is shared between the workers, so the size and bounds of this tile go into a private
    // copy.
    rcConfig cfg = base;
    // With a tileSize of 128 and a border of 5 voxels the field is 128 + 10 = 138 voxels wide. The
    // bounds below grow by the same border on each side, so size and bounds stay in step.
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    rcVcopy(cfg.bmin, tileMin);
    rcVcopy(cfg.bmax, tileMax);
    // The border lets the tile see walls just outside it, so erosion matches across seams.
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;

    TileScratch t;
    t.solid = rcAllocHeightfield();
    if (!t.solid || !rcCreateHeightfield(&ctx, *t.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Recast wants one packed list, so the indices and areas of this tile's triangles are gathered
    // here. The vertex array is passed whole, which is why the indices need no renumbering.
    std::vector<unsigned char> areas(tileTris.size());
    std::vector<int> tris(tileTris.size() * 3);
    for (size_t i = 0; i < tileTris.size(); ++i) {
        int tri = tileTris[i];
        areas[i] = in.areas[tri];
        std::memcpy(&tris[i * 3], &in.tris[tri * 3], sizeof(int) * 3);
    }
    if (!rcRasterizeTriangles(&ctx, in.verts, in.vertCount, tris.data(), areas.data(),
                              static_cast<int>(tileTris.size()), *t.solid, cfg.walkableClimb))
        return nullptr;
    // The order matters. This filter can only add walkable spans, such as a kerb within
    // walkableClimb of the ground beside it, and the next two only remove them. Run first, its
    // additions still have to pass the ledge and headroom tests.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *t.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *t.solid);

    t.chf = rcAllocCompactHeightfield();
    if (!t.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *t.solid, *t.chf))
        return nullptr;
    // The compact heightfield is complete in itself, so the solid one can go early to keep the
    // peak memory of parallel tiles down. Setting it to null stops ~TileScratch from freeing it
    // twice.
    rcFreeHeightField(t.solid);
    t.solid = nullptr;
    // Has to run before erosion, which measures the distance to unwalkable spans. That way the
    // edge of a dropped floor pushes the mesh back by the agent radius, as a wall does.
    DropFloorsInsideSolids(*t.chf, in, tileTris);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *t.chf)) return nullptr;
    // Watershed regions give the cleanest polygons for open streets and plazas.
    if (!rcBuildDistanceField(&ctx, *t.chf)) return nullptr;
    // Needs the distance field from the step above. Given borderSize, Recast marks the padding as
    // border regions, which keeps it out of the contours, so the polygons end at the tile edge.
    if (!rcBuildRegions(&ctx, *t.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;

    t.cset = rcAllocContourSet();
    if (!t.cset || !rcBuildContours(&ctx, *t.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *t.cset)) return nullptr;
    // Nothing walkable is a normal result for a tile, so null is returned without a message.
    if (t.cset->nconts == 0) return nullptr;
    t.pmesh = rcAllocPolyMesh();
    if (!t.pmesh || !rcBuildPolyMesh(&ctx, *t.cset, cfg.maxVertsPerPoly, *t.pmesh)) return nullptr;
    t.dmesh = rcAllocPolyMeshDetail();
    if (!t.dmesh || !rcBuildPolyMeshDetail(&ctx, *t.pmesh, *t.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *t.dmesh))
        return nullptr;
    if (t.pmesh->npolys == 0) return nullptr;
    // Polygons store 16-bit vertex indices and 0xffff marks an unused corner. Detour would refuse
    // such a tile as well; checking here gives a message that says what to change.
    if (t.pmesh->nverts >= 0xffff) {
        ctx.Report("tile " + std::to_string(tx) + "," + std::to_string(tz) + " has too many vertices; lower tileSize");
        return nullptr;
    }
    for (int i = 0; i < t.pmesh->npolys; ++i) {
        // Recast's walkable id is replaced by Detour area 0. The flag is what query filters test:
        // a polygon whose flags share no bit with the filter's include flags is never entered.
        if (t.pmesh->areas[i] == RC_WALKABLE_AREA) t.pmesh->areas[i] = 0;
        t.pmesh->flags[i] = kNavWalkableFlag;
    }

    dtNavMeshCreateParams p;
    // Zeroing leaves the off-mesh connection fields empty, and Detour reads them even though none
    // are set here.
    std::memset(&p, 0, sizeof(p));
    p.verts = t.pmesh->verts;
    p.vertCount = t.pmesh->nverts;
    p.polys = t.pmesh->polys;
    p.polyAreas = t.pmesh->areas;
    p.polyFlags = t.pmesh->flags;
    p.polyCount = t.pmesh->npolys;
    p.nvp = t.pmesh->nvp;
    p.detailMeshes = t.dmesh->meshes;
    p.detailVerts = t.dmesh->verts;
    p.detailVertsCount = t.dmesh->nverts;
    p.detailTris = t.dmesh->tris;
    p.detailTriCount = t.dmesh->ntris;
    // These three are in world units, unlike the fields of the same name in cfg, which count
    // voxels.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    // Detour calls the second grid axis y; here it runs along world z.
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    // Taken from the polygon mesh rather than cfg, because Recast has already removed the border
    // from these bounds and the vertices are relative to them.
    rcVcopy(p.bmin, t.pmesh->bmin);
    rcVcopy(p.bmax, t.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    // On success data is a block from Detour's allocator. It belongs to the caller, who must hand
    // it to the mesh or release it with dtFree.
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        ctx.Report("could not build tile " + std::to_string(tx) + "," + std::to_string(tz));
        return nullptr;
    }
    return data;
}

}  // namespace

// Validates the input, classifies the triangles, sizes the tile grid, builds tiles in parallel and
// stitches them into one mesh. The old mesh is cleared before anything is checked, so a failed
// bake does not bring it back. True means that the mesh, its query and the filter are all ready.
bool NavMesh::Bake(const std::vector<Vector3>& verts, const std::vector<int>& indices, const NavBakeSettings& s) {
    Clear();
    impl_->settings = s;
    if (std::string bad = CheckSettings(s); !bad.empty()) return Fail(bad);
    if (indices.empty() || verts.empty()) return Fail("no triangles");
    if (indices.size() % 3 != 0)
        return Fail("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    const int vertCount = static_cast<int>(verts.size());
    // Recast and the code below index the vertices without checks, so a bad index must stop here.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || indices[i] >= vertCount)
            return Fail("index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is outside the " +
                        std::to_string(vertCount) + " vertices");
    for (size_t i = 0; i < verts.size(); ++i)
        if (!std::isfinite(verts[i].x) || !std::isfinite(verts[i].y) || !std::isfinite(verts[i].z))
            return Fail("vertex " + std::to_string(i) + " is not a finite number");

    // Reads the Vector3 array as x, y, z triples, which holds only under the size assertion below.
    // The workers use this pointer too, so verts must stay unchanged until they are joined.
    const float* vf = &verts[0].x;
    static_assert(sizeof(Vector3) == sizeof(float) * 3, "Vector3 must be three packed floats");
    const int triCount = static_cast<int>(indices.size() / 3);

    float bmin[3], bmax[3];
    rcCalcBounds(vf, vertCount, bmin, bmax);

    // Recast marks walkable triangles by winding; the slope test here looks at the
    // normal's tilt alone, so a floor wound the wrong way still bakes.
    std::vector<unsigned char> areas(static_cast<size_t>(triCount), RC_NULL_AREA);
    // Kept apart from areas on purpose: areas ignores winding, while DropFloorsInsideSolids needs
    // to know which way a surface faces. A floor wound downwards is walkable with facing -1.
    std::vector<signed char> facing(static_cast<size_t>(triCount), 0);
    // For a limit of 45 degrees this is about 0.707. A 30 degree ramp has an upward share of about
    // 0.866 and passes, a 60 degree one has 0.5 and does not.
    const float minUp = std::cos(s.agentSlope * Mathf::Deg2Rad);
    for (int i = 0; i < triCount; ++i) {
        Vector3 a = verts[indices[i * 3]], b = verts[indices[i * 3 + 1]], c = verts[indices[i * 3 + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        float len = n.magnitude();
        // A triangle without area has no normal to test; it keeps RC_NULL_AREA and facing 0.
        if (len <= 1e-12f) continue;
        if (std::fabs(n.y) / len >= minUp) areas[static_cast<size_t>(i)] = RC_WALKABLE_AREA;
        if (std::fabs(n.y) / len > 1e-4f) facing[static_cast<size_t>(i)] = n.y > 0 ? 1 : -1;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Rounding goes against the agent: height and radius up, climb down. A height of 1.9 with 0.2
    // voxels needs 10 of them, a climb of 0.5 allows 2, and a radius of 0.4 with 0.3 cells takes
    // 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are converted from world units to voxel counts by dividing by the area of one cell.
    // With cells of 0.25, a minimum of 2 becomes 32 voxels, and the merge limit of 16 becomes 256.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(16.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = s.tileSize;
    // Erosion reaches walkableRadius voxels inwards, so the padding must be at least that wide for
    // the tile's own edge to come out right; three more voxels give some slack.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // Heights live in 13 bits of voxels.
    if ((bmax[1] - bmin[1]) / cfg.ch > 8000.0f) return Fail("geometry is too tall for cellHeight " + std::to_string(cfg.ch));
    // Headroom above the highest floor so its spans get their full clearance.
    bmax[1] += s.agentHeight;

    // Checked in floating point first: a stray far-away vertex would overflow the grid size.
    const float cellsWide = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]) / cfg.cs;
    if (cellsWide > 4.0e6f) return Fail("geometry spans too far for cellSize " + std::to_string(cfg.cs));
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounded up so that a partial tile covers the far edge: 300 cells with a tileSize of 128 give
    // 3 tiles.
    const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
    const float tileWorld = cfg.tileSize * cfg.cs;
    // Detour packs tile and polygon numbers into one 32-bit reference.
    int tileBits = 0;
    while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
    if (tileBits > 14)
        return Fail("the area needs " + std::to_string(tilesX * tilesZ) + " tiles; raise tileSize or cellSize");
    // Detour keeps at least 10 of the 32 bits for a tile's salt, which leaves 22 for tile and
    // polygon numbers. 5000 tiles need 13 bits, leaving 9, or 512 polygons per tile. At the limit
    // of 14 bits, 256 remain.
    const int polyBits = 22 - tileBits;

    impl_->nav = dtAllocNavMesh();
    if (!impl_->nav) return Fail("out of memory");
    dtNavMeshParams np;
    // The same origin and tile width are used for tmin and tmax in the workers, so Detour's grid
    // and the baked tiles line up.
    rcVcopy(np.orig, bmin);
    np.tileWidth = tileWorld;
    np.tileHeight = tileWorld;
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    if (dtStatusFailed(impl_->nav->init(&np))) {
        Clear();
        return Fail("could not set up the tile grid");
    }

    // Each triangle goes to the tiles its bounds touch (borders included).
    std::vector<std::vector<int>> tileTris(static_cast<size_t>(tilesX * tilesZ));
    const float border = cfg.borderSize * cfg.cs;
    for (int i = 0; i < triCount; ++i) {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k) {
            const Vector3& v = verts[indices[i * 3 + k]];
            lo[0] = std::min(lo[0], v.x); hi[0] = std::max(hi[0], v.x);
            lo[1] = std::min(lo[1], v.z); hi[1] = std::max(hi[1], v.z);
        }
        // The bounds grow by the border because BuildTile also rasterizes the padding. With tiles
        // 32 wide and a border of 1.25, a triangle from x = 30 to 31 spans 28.75 to 32.25 and goes
        // to tiles 0 and 1.
        int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - border - bmin[0]) / tileWorld)));
        int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((hi[0] + border - bmin[0]) / tileWorld)));
        int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - border - bmin[2]) / tileWorld)));
        int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((hi[1] + border - bmin[2]) / tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) tileTris[static_cast<size_t>(z * tilesX + x)].push_back(i);
    }

    // Tiles are independent until they are stitched into the mesh: build them on worker
    // threads, then add them in grid order so the result does not depend on timing.
    struct TileJob {
        // One worker fills a job and the calling thread reads it after the join, so no lock is
        // needed. The jobs vector must not change size while workers hold references into it.
        int x = 0, z = 0;
        unsigned char* data = nullptr;
        int size = 0;
        std::vector<std::string> messages;
    };
    std::vector<TileJob> jobs;
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x)
            if (!tileTris[static_cast<size_t>(z * tilesX + x)].empty()) jobs.push_back(TileJob{x, z, nullptr, 0, {}});
    BakeInput in{vf, vertCount, indices.data(), areas.data(), facing.data()};
    std::atomic<size_t> nextJob{0};
    auto work = [&]() {
        BakeContext ctx;
        // fetch_add hands each index to exactly one worker. The counter may run past the end, once
        // for each worker that finds nothing left.
        for (size_t j; (j = nextJob.fetch_add(1)) < jobs.size();) {
            TileJob& job = jobs[j];
            ctx.sink = &job.messages;
            float tmin[3] = {bmin[0] + job.x * tileWorld, bmin[1], bmin[2] + job.z * tileWorld};
            float tmax[3] = {bmin[0] + (job.x + 1) * tileWorld, bmax[1], bmin[2] + (job.z + 1) * tileWorld};
            job.data = BuildTile(ctx, cfg, in, tileTris[static_cast<size_t>(job.z * tilesX + job.x)], job.x, job.z,
                                 tmin, tmax, s, job.size);
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread works too,
    // so the pool starts at 1: three jobs on a 12-core machine use two extra threads.
    const size_t threads = std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), 8, jobs.size()});
    std::vector<std::thread> pool;
    for (size_t i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    for (TileJob& job : jobs) {
        for (const std::string& m : job.messages) Log::Line(m);
        if (!job.data) continue;
        // With DT_TILE_FREE_DATA the mesh takes over the block, but only if addTile succeeds;
        // otherwise it is still ours to free. A tile that fails is logged and left out, and the
        // bake goes on.
        if (dtStatusFailed(impl_->nav->addTile(job.data, job.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(job.data);
            Log::Line("Nav bake: could not add tile " + std::to_string(job.x) + "," + std::to_string(job.z));
            continue;
        }
        ++impl_->tiles;
    }
    const dtNavMesh* nav = impl_->nav;
    // Counts what really got into the mesh. Slots without a tile have no header, and the grid
    // usually has some because maxTiles is rounded up to a power of two.
    for (int i = 0; i < nav->getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav->getTile(i);
        if (tile && tile->header) impl_->polygons += tile->header->polyCount;
    }
    if (impl_->polygons == 0) {
        Clear();
        return Fail("nothing is walkable for an agent of radius " + std::to_string(s.agentRadius) + " and height " +
                    std::to_string(s.agentHeight));
    }
    impl_->query = dtAllocNavMeshQuery();
    // Enough search nodes for a path across a few hundred metres of streets.
    if (!impl_->query || dtStatusFailed(impl_->query->init(impl_->nav, 4096))) {
        Clear();
        return Fail("out of memory for the path search");
    }
    // Matches the flag BuildTile puts on each polygon, so path queries can enter the whole mesh.
    impl_->filter.setIncludeFlags(kNavWalkableFlag);
    impl_->filter.setExcludeFlags(0);
    return true;
}

}  // namespace eng
