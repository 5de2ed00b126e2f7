// Triangles of the static geometry for the navigation baker.
#include "PhysicsFixture.h"

using namespace eng;

// Builds one solid of each shape plus three boxes that must be left out, collects the triangles,
// and assigns each triangle to the solid its midpoint falls in. A triangle with no owner means a
// collider was wrongly included or misplaced. The per-solid counts at the end catch shapes that
// were skipped.
TEST_F(PhysicsTest, StaticTrianglesCoverStaticAndKinematicCollidersWoundOutwards) {
    GameObject* block = Box("Block", {10, 1, 0}, {2, 2, 2});
    block->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->transform()->SetPosition({-10, 2, 0});
    auto* cap = pillar->AddComponent<CapsuleCollider>();
    cap->SetHeight(4.0f);
    Body(pillar, true);                                // kinematic: counts
    Body(Box("Crate", {0, 10, 0}, {1, 1, 1}));         // dynamic: not geometry
    Box("Zone", {0, 0, 10}, {4, 4, 4}, 0, true);       // trigger: not geometry
    Box("Decal", {0, 0, -10}, {1, 1, 1}, 5);           // filtered out by the mask below
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});

    std::vector<Vector3> verts{{99, 99, 99}};  // earlier content is kept
    std::vector<int> indices;
    // The mask has every bit but 5 set. The new indices must allow for the vertex already in the
    // list, or triangles would pick up the point at 99.
    Physics::CollectStaticTriangles(verts, indices, ~(1 << 5));
    ASSERT_EQ(indices.size() % 3, 0u);
    EXPECT_EQ(verts[0], Vector3(99, 99, 99));

    struct Solid {
        Vector3 centre;
        float reach;  // every vertex lies within this distance of the centre
        int triangles = 0;
    } solids[] = {{{10, 1, 0}, std::sqrt(3.0f)}, {{0, 3, 0}, 1.0f}, {{-10, 2, 0}, 2.0f}, {{0, 0, 0}, 7.1f}};
    for (size_t i = 0; i < indices.size(); i += 3) {
        Vector3 a = verts[indices[i]], b = verts[indices[i + 1]], c = verts[indices[i + 2]];
        Vector3 mid = (a + b + c) / 3.0f;
        Solid* owner = nullptr;
        for (Solid& s : solids)
            if (!owner && Vector3::Distance(mid, s.centre) <= s.reach + 1e-3f) owner = &s;
        ASSERT_NE(owner, nullptr) << "a triangle away from every static collider at y " << mid.y;
        ++owner->triangles;
        for (Vector3 v : {a, b, c}) EXPECT_LE(Vector3::Distance(v, owner->centre), owner->reach + 1e-3f);
        // The cross product follows the winding order, so swapping two corners flips its sign. The
        // flat ground contains its own centre, which makes the outward dot product zero there; its
        // upward direction is tested instead.
        Vector3 n = Vector3::Cross(b - a, c - a);
        if (owner == &solids[3]) EXPECT_GT(n.y, 0.0f);  // the ground faces up as authored...
        else EXPECT_GT(Vector3::Dot(n, mid - owner->centre), 0.0f);  // ...solids face out
    }
    // Six faces of two triangles each. The round shapes get only lower bounds, so their
    // tessellation can change without breaking the test.
    EXPECT_EQ(solids[0].triangles, 12);
    EXPECT_GT(solids[1].triangles, 40);
    EXPECT_GT(solids[2].triangles, solids[1].triangles);
    EXPECT_EQ(solids[3].triangles, 2);
}
