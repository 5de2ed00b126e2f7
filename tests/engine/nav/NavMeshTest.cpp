// Baking and queries on hand-made geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavGeometry.h"

using eng::NavMesh;
using eng::NavMeshHit;
using eng::NavPathStatus;
using eng::Vector3;

namespace {

// Each test builds a small triangle soup, bakes it into its own NavMesh and then samples
// positions, traces paths or casts rays whose answers can be worked out from the geometry. The
// bake comes first and is asserted, since the queries mean nothing without a mesh. Expected
// positions keep clear of walls and floor edges by roughly 0.4 m, with tolerances around that. The
// engine log is the one piece of state the tests share, and the refused-bake test reads its
// reasons from there.
class NavMeshTest : public ::testing::Test {
protected:
    // The log is static and outlives a single test, so it is cleared here to keep an older message
    // from satisfying a Contains check.
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Log::Clear();
    }
};

TEST_F(NavMeshTest, BadInputIsRefusedWithAReason) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Soup good = PlaneWithWall();
    Soup wallOnly;
    // One upright 3 x 3 m quad in the plane z = 0: valid triangles, but no ground to stand on.
    wallOnly.Quad({0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0});
    struct Case {
        const char* name;
        std::vector<Vector3> verts;
        std::vector<int> indices;
        eng::NavBakeSettings settings;
        const char* expect;
    };
    eng::NavBakeSettings zeroCell;
    zeroCell.cellSize = 0;
    eng::NavBakeSettings steep;
    steep.agentSlope = 90;
    // Each row spoils one thing. The good soup has 4 floor and 24 box vertices, so valid indices
    // are 0 to 27 and 999 is out of range. "ragged" has four indices, one too many for a triangle.
    // 1e9 is finite, so "far vertex" gets past the finite check and must be refused for its
    // extent.
    std::vector<Case> cases = {
        {"empty", {}, {}, {}, "no triangles"},
        {"ragged", good.verts, {0, 1, 2, 0}, {}, "not a multiple of 3"},
        {"out of range", good.verts, {0, 1, 999}, {}, "outside the"},
        {"negative", good.verts, {0, -1, 2}, {}, "outside the"},
        {"not finite", {{0, 0, 0}, {nan, 0, 0}, {1, 0, 1}}, {0, 1, 2}, {}, "not a finite number"},
        {"cell size", good.verts, good.indices, zeroCell, "cellSize"},
        {"slope", good.verts, good.indices, steep, "agentSlope"},
        {"nothing walkable", wallOnly.verts, wallOnly.indices, {}, "nothing is walkable"},
        {"far vertex", {{0, 0, 0}, {1e9f, 0, 0}, {0, 0, 1}}, {0, 1, 2}, {}, "spans too far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows expect the same text, so a message left from the previous row could hide a
        // missing one.
        eng::Log::Clear();
        NavMesh mesh;
        ASSERT_TRUE(mesh.Bake(good.verts, good.indices));  // a bad bake must not leave the old mesh
        EXPECT_FALSE(mesh.Bake(c.verts, c.indices, c.settings));
        EXPECT_FALSE(mesh.IsValid());
        EXPECT_TRUE(eng::Log::Contains(c.expect)) << (eng::Log::Lines().empty() ? "" : eng::Log::Lines().back());
        NavMeshHit hit;
        std::vector<Vector3> corners;
        // On the good mesh this point is open floor, 5.5 m from the wall, so a failure here shows
        // that the earlier mesh is gone.
        EXPECT_FALSE(mesh.SamplePosition({0, 0, -6}, 1, hit));
        EXPECT_FALSE(mesh.CalculatePath({0, 0, -6}, {0, 0, 6}, corners));
    }
}

TEST_F(NavMeshTest, SamplePositionFindsTheFloorWithinReach) {
    Soup s = PlaneWithWall();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(s.verts, s.indices));
    EXPECT_GT(mesh.polygonCount(), 0);

    NavMeshHit hit;
    // The point hangs 0.5 m above open floor, so the hit lies straight below and its distance is
    // the height.
    ASSERT_TRUE(mesh.SamplePosition({3, 0.5f, -6}, 1.0f, hit));
    EXPECT_NEAR(hit.position.x, 3, 0.05f);
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
    EXPECT_NEAR(hit.position.z, -6, 0.05f);
    EXPECT_NEAR(hit.distance, 0.5f, 0.15f);

    EXPECT_FALSE(mesh.SamplePosition({3, 4, -6}, 1.0f, hit));   // too high above
    EXPECT_FALSE(mesh.SamplePosition({30, 0, 0}, 5.0f, hit));   // beyond the floor
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, -1.0f, hit));   // nonsense distance

    // From inside the wall the nearest walkable point is outside it by about a radius.
    ASSERT_TRUE(mesh.SamplePosition({0, 1, 0}, 2.0f, hit));
    // Both sides of the wall are equally near, so either sign of z is accepted.
    EXPECT_GE(std::fabs(hit.position.z), kWallMax.z + 0.3f);
    // The wall's top is only 1 m from the sample, nearer than floor at z = 0.9, which is sqrt(1 +
    // 0.9^2) = 1.35 m away. The height check therefore also proves that the narrow top is not
    // offered.
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
}

TEST_F(NavMeshTest, NoFloorInsideSolidBoxesButRoofsStay) {
    // A 10 m building on a 40 m floor: the ground under its lid is inside a solid.
    Soup s;
    s.Plane(40.0f);
    s.Box({-5, 0, -5}, {5, 4, 5});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(s.verts, s.indices));
    NavMeshHit hit;
    // The lid is 4 m up and the outside floor 5 m away, so a 1 m reach could only find ground
    // inside the box.
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 1.0f, hit));
    EXPECT_TRUE(mesh.SamplePosition({0, 4, 0}, 0.5f, hit));
    EXPECT_TRUE(mesh.SamplePosition({0, 0, -8}, 0.5f, hit));
    // A room (ceiling facing down into it) keeps its floor.
    Soup room;
    room.Plane(40.0f);
    // The corners run in the same order as Box's bottom face, so the normal points down and no
    // solid is closed beneath it.
    room.Quad({-5, 3, -5}, {5, 3, -5}, {5, 3, 5}, {-5, 3, 5});
    ASSERT_TRUE(mesh.Bake(room.verts, room.indices));
    EXPECT_TRUE(mesh.SamplePosition({0, 0, 0}, 0.5f, hit));
}

TEST_F(NavMeshTest, PathCornersGoRoundTheWall) {
    Soup s = PlaneWithWall();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(s.verts, s.indices));
    std::vector<Vector3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -6}, {0, 0, 6}, corners, &status));
    EXPECT_EQ(status, NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Vector3::Distance(corners.front(), {0, 0, -6}), 0.2f);
    EXPECT_LT(Vector3::Distance(corners.back(), {0, 0, 6}), 0.2f);
    float length = 0;
    bool pastAnEnd = false;
    for (size_t i = 1; i < corners.size(); ++i) {
        // No margin is given, so this only demands that a leg stays off the wall itself; the
        // clearance is checked at the corners below.
        EXPECT_FALSE(CrossesWall(corners[i - 1], corners[i])) << "leg " << i;
        length += Vector3::Distance(corners[i - 1], corners[i]);
        pastAnEnd |= std::fabs(corners[i].x) >= kWallMax.x + 0.3f;
    }
    EXPECT_TRUE(pastAnEnd);
    // Round the end: 2 * sqrt(5^2 + 6^2) ~= 15.6 m, plus clearance.
    EXPECT_GT(length, 15.0f);
    EXPECT_LT(length, 18.0f);
}

TEST_F(NavMeshTest, UnreachableTargetGivesAPartialPath) {
    Soup s = PlaneWithWall();
    s.Plane(6.0f, 0.0f, 20.0f, 0.0f);  // an island 7 m east of the floor's edge
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(s.verts, s.indices));
    std::vector<Vector3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    // A partial path still returns true, so a caller has to read the status to learn that the
    // target was not reached.
    ASSERT_TRUE(mesh.CalculatePath({-6, 0, -6}, {20, 0, 0}, corners, &status));
    EXPECT_EQ(status, NavPathStatus::Partial);
    EXPECT_NEAR(corners.back().x, 10.0f - 0.4f, 0.3f);  // the floor's east edge
}

TEST_F(NavMeshTest, PathsCrossTileSeams) {
    // 60 m at 0.2 m cells in 32-cell tiles: ten tiles a side, with the wall on seams.
    Soup s;
    s.Plane(60.0f);
    s.Box({-12.8f, 0, -0.5f}, {12.8f, 2, 0.5f});
    eng::NavBakeSettings settings;
    settings.tileSize = 32;
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(s.verts, s.indices, settings));
    // 60 / 0.2 = 300 cells, and 300 / 32 rounds up to 10 tiles a side, about 100 in all; 50 is a
    // loose lower bound.
    EXPECT_GT(mesh.tileCount(), 50);
    std::vector<Vector3> corners;
    NavPathStatus status = NavPathStatus::Invalid;
    ASSERT_TRUE(mesh.CalculatePath({-25, 0, -25}, {25, 0, 25}, corners, &status));
    EXPECT_EQ(status, NavPathStatus::Complete);
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -5}, {0, 0, 5}, corners, &status));
    EXPECT_EQ(status, NavPathStatus::Complete);
    EXPECT_LT(Vector3::Distance(corners.back(), {0, 0, 5}), 0.2f);
    bool pastAnEnd = false;
    for (const Vector3& c : corners) pastAnEnd |= std::fabs(c.x) >= 12.8f + 0.3f;
    EXPECT_TRUE(pastAnEnd);
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
    Soup s = PlaneWithWall();
    NavMesh mesh;
    ASSERT_TRUE(mesh.Bake(s.verts, s.indices));
    NavMeshHit hit;
    // Raycast returns true when it is blocked. It stops at the edge of the mesh, not at the wall's
    // face: z = -0.5 - 0.4 = -0.9, which is 5.1 m from the start.
    ASSERT_TRUE(mesh.Raycast({0, 0, -6}, {0, 0, 6}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.z, kWallMin.z - 0.4f, 0.25f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.1f);
    EXPECT_NEAR(hit.distance, 6.0f - 0.9f, 0.25f);

    EXPECT_FALSE(mesh.Raycast({-8, 0, -6}, {-8, 0, 6}, hit));  // clear past the wall's end
    EXPECT_FALSE(hit.hit);
    // A clear ray still fills in the hit, with the end of the segment as its position.
    EXPECT_NEAR(hit.position.z, 6.0f, 0.05f);
}

}  // namespace
