/*
 * Checks the built-in shapes and a hand-made mesh on their data alone, with nothing drawn. A table
 * drives the first test, which compares each shape's size, normals and winding with what is
 * expected. The second adds up signed volumes, which shows holes and flipped faces that a look at
 * single vertices can miss. The last feeds a mesh faulty indices and normals and reads the log to
 * see what was refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

using namespace eng;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    Vector3 size;
    bool closed;  // a solid whose normals all point away from its centre
};

// The plane and quad have no thickness: their normals are perpendicular to their vertex positions,
// so the outward test would fail on them and they are marked as not closed.
const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Cube, "Cube", {1, 1, 1}, true},
    {PrimitiveType::Sphere, "Sphere", {1, 1, 1}, true},
    {PrimitiveType::Capsule, "Capsule", {1, 2, 1}, true},
    {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}, true},
    {PrimitiveType::Plane, "Plane", {10, 0, 10}, false},
    {PrimitiveType::Quad, "Quad", {1, 1, 0}, false},
};

}  // namespace

TEST(MeshTest, PrimitivesHaveUsualSizesAndOutwardFacingTriangles) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        auto mesh = Mesh::Primitive(c.type);
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, c.name);
        EXPECT_EQ(mesh->Primitive(c.type), mesh) << "shared, built once";
        const Bounds& b = mesh->bounds();
        EXPECT_NEAR(b.size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(b.size().z, c.size.z, 1e-4f);
        EXPECT_NEAR(b.center.magnitude(), 0.0f, 1e-4f);

        ASSERT_GT(mesh->triangleCount(), 0u);
        ASSERT_EQ(mesh->normals().size(), mesh->vertexCount());
        ASSERT_EQ(mesh->uv().size(), mesh->vertexCount());
        const auto& p = mesh->vertices();
        const auto& n = mesh->normals();
        int badNormals = 0, inward = 0, wrongWinding = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            if (std::fabs(n[i].magnitude() - 1.0f) > 1e-4f) ++badNormals;
            // The position serves as the outward direction because the shape is convex and centred
            // on the origin, which the bounds check above confirms. The top of the sphere, (0,
            // 0.5, 0) with normal (0, 1, 0), gives 0.5.
            if (c.closed && Vector3::Dot(n[i], p[i]) <= 0) ++inward;
        }
        const auto& t = mesh->triangles();
        for (size_t i = 0; i < t.size(); i += 3) {
            // Clockwise from the front: the cross product agrees with the surface normal.
            Vector3 face = Vector3::Cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]);
            // The sum of the corner normals stands in for the face normal. A triangle with no area
            // has a zero cross product, so it is counted here as well.
            if (Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) <= 0) ++wrongWinding;
        }
        EXPECT_EQ(badNormals, 0);
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(wrongWinding, 0);
    }
    // Facing: the plane looks up, the quad looks at a camera behind it (towards -Z).
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane)->normals()[0], Vector3::up());
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad)->normals()[0], Vector3::back());
}

TEST(MeshTest, ClosedPrimitivesEncloseTheirVolume) {
    // Each closed surface's signed volume (sum over triangles) must be near the solid's.
    const struct {
        PrimitiveType type;
        // The tolerance is a fraction of the volume, as flat facets cut a little off a curved
        // surface. The capsule is a cylinder of height 1 plus a sphere, both of radius 0.5: 0.785
        // + 0.524 = 1.309, within 3%.
        float volume, tolerance;
    } cases[] = {
        {PrimitiveType::Cube, 1.0f, 1e-4f},
        {PrimitiveType::Sphere, 4.0f / 3.0f * Mathf::PI * 0.125f, 0.03f},
        {PrimitiveType::Cylinder, Mathf::PI * 0.25f * 2.0f, 0.02f},
        {PrimitiveType::Capsule, Mathf::PI * 0.25f * 1.0f + 4.0f / 3.0f * Mathf::PI * 0.125f, 0.03f},
    };
    for (const auto& c : cases) {
        auto mesh = Mesh::Primitive(c.type);
        SCOPED_TRACE(mesh->name);
        const auto& p = mesh->vertices();
        const auto& t = mesh->triangles();
        float volume = 0;
        for (size_t i = 0; i < t.size(); i += 3)
            volume += Vector3::Dot(p[t[i]], Vector3::Cross(p[t[i + 1]], p[t[i + 2]])) / 6.0f;
        // Outward clockwise faces give a positive volume in this left-handed convention.
        EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshTest, CustomMeshesRejectBadIndicesAndRecomputeNormals) {
    Log::SetEcho(false);
    Log::Clear();
    Mesh m;
    m.name = "ramp";
    m.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}});
    uint64_t v = m.version();
    // Of these seven indices 0, 1, 2 are kept; 0, 9, 1 goes because there are only four vertices;
    // the 3 left over makes no triangle.
    m.SetTriangles({0, 1, 2, 0, 9, 1, 3});
    EXPECT_GT(m.version(), v) << "edits bump the version the renderer uploads by";
    EXPECT_EQ(m.triangles(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(Log::Contains("Mesh 'ramp': dropped 1 triangles"));
    EXPECT_TRUE(Log::Contains("not a multiple of 3"));
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], Vector3::up());
    // Vertex 3 belongs to no triangle, yet the bounds still take it in.
    EXPECT_NEAR(m.bounds().max().x, 5.0f, 1e-6f);
    m.SetNormals({{0, 1, 0}});  // wrong count: kept as before
    EXPECT_EQ(m.normals().size(), 4u);
    EXPECT_TRUE(Log::Contains("1 normals for 4 vertices"));
}
