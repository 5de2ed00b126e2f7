// Rays, sweeps and overlaps: the right collider, masks, triggers, order.
#include <algorithm>

#include "PhysicsFixture.h"

using namespace eng;

namespace {
// Along +Z from the origin: a trigger at 3, a wall on layer 0 at 5, one on layer 8 at 10,
// one on "Ignore Raycast" at 1.
class QueryWorld : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Trigger", {0, 0, 3}, {2, 2, 1}, 0, true);
        Box("Near", {0, 0, 5}, {2, 2, 1}, 0);
        Box("Far", {0, 0, 10}, {2, 2, 1}, 8);
        Box("Shield", {0, 0, 1}, {2, 2, 0.2f}, Physics::IgnoreRaycastLayer);
    }
};
}  // namespace

TEST_F(QueryWorld, RaycastPicksTheNearestColliderTheMaskAndTriggerRuleAllow) {
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* expect;
        float distance;
    } cases[] = {
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, "Trigger", 2.5f},
        {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Near", 4.5f},
        {1 << 8, QueryTriggerInteraction::Collide, "Far", 9.5f},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Shield", 0.9f},
        {1 << 4, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect ? c.expect : "none");
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, Physics::Infinity, c.mask, c.triggers);
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.gameObject()->name, c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.transform(), hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    // The global switch turns trigger hits off for UseGlobal queries.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    // A ray that starts inside a collider does not hit it.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    // Short rays stop short.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 4.6f}));
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4.4f}));
}

TEST_F(QueryWorld, RaycastAllReturnsEveryColliderAlongTheLineNearestFirst) {
    // A body of two boxes (one a child) adds two hits with the body reported on both.
    GameObject* cart = Box("CartFront", {0, 0, 7}, {2, 2, 0.5f});
    GameObject* back = Box("CartBack", {0, 0, 8}, {2, 2, 0.5f});
    back->transform()->SetParent(cart->transform());
    Rigidbody* body = Body(cart, true);
    Steps(1);

    auto hits = Physics::RaycastAll({0, 0, -1}, {0, 0, 1}, 100.0f, Physics::AllLayers);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Shield", "Trigger", "Near", "CartFront", "CartBack", "Far"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    EXPECT_EQ(hits[3].rigidbody, body);
    EXPECT_EQ(hits[4].rigidbody, body);

    // Masks and triggers filter it like Raycast; the reused list is cleared first.
    Physics::RaycastAll({0, 0, -1}, {0, 0, 1}, hits, 100.0f, 1 << 8, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject()->name, "Far");
}

TEST_F(QueryWorld, SweepsAndOverlapsHitWhatARayWouldMiss) {
    // Off the walls' edge (x = 1): a ray at x = 1.3 misses, a 0.5 sphere does not.
    EXPECT_FALSE(Physics::Raycast({1.3f, 0, 0}, {0, 0, 1}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({1.3f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100.0f, Physics::DefaultRaycastLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Near");
    // Grazes the edge; box edges are rounded by Bullet's 4 cm margin, hence the slack.
    EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.25f - 0.09f), 0.03f);
    ASSERT_TRUE(Physics::CapsuleCast({1.3f, -3, 0}, {1.3f, 3, 0}, 0.4f, {0, 0, 1}, hit, 100.0f, 1 << 8));
    EXPECT_EQ(hit.gameObject()->name, "Far");
    ASSERT_TRUE(Physics::BoxCast({1.3f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, hit, Quaternion::identity(), 100.0f,
                                 Physics::AllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject()->name, "Shield");
    EXPECT_NEAR(hit.distance, 0.4f, 0.02f);
    // A sweep that starts inside a collider does not report it.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 5}, 0.3f, {0, 0, 1}, hit, 100.0f, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject()->name, "Far");

    auto names = [](std::vector<Collider*> cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 1.2f)), (std::vector<std::string>{"Near", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 4}, 1.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Near"}));
    EXPECT_EQ(names(Physics::OverlapBox({0, 0, 7.5f}, {0.5f, 0.5f, 3})), (std::vector<std::string>{"Far", "Near"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 1}, 0.3f, Physics::AllLayers));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 1}, 0.3f));  // only "Ignore Raycast" there
    EXPECT_TRUE(Physics::CheckCapsule({0, 3, 10}, {0, 1.2f, 10}, 0.3f));
    EXPECT_FALSE(Physics::CheckCapsule({0, 3, 10}, {0, 1.5f, 10}, 0.3f));
}

TEST_F(PhysicsTest, QueriesSeeTransformMovesAfterTheStepOrSyncTransforms) {
    GameObject* wall = Box("Wall", {0, 0, 5}, {2, 2, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));  // new colliders count at once
    wall->transform()->SetPosition({20, 0, 5});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));  // still where the last step had it
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    wall->transform()->SetPosition({0, 0, 5});
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    Physics::SetAutoSyncTransforms(true);
    wall->transform()->SetPosition({20, 0, 5});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Layers and enabled flags are read live.
    wall->transform()->SetPosition({0, 0, 5});
    wall->layer = 9;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1 << 0));
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers));
}

TEST_F(PhysicsTest, ShapesFollowCenterScaleAndRotation) {
    // A sphere scaled by 2 with its centre offset, a capsule lying along X, a mesh ramp.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({0, 0, 10});
    ball->transform()->SetLocalScale({2, 1, 1});
    auto* s = ball->AddComponent<SphereCollider>();
    s->SetRadius(0.5f);
    s->SetCenter({0, 1, 0});  // world (0, 1, 10), radius 1
    GameObject* log = GameObject::Create("Log");
    log->transform()->SetPosition({0, 0, 20});
    auto* c = log->AddComponent<CapsuleCollider>();
    c->SetDirection(0);
    c->SetRadius(0.5f);
    c->SetHeight(6.0f);
    GameObject* ramp = GameObject::Create("Ramp");
    ramp->transform()->SetPosition({0, 0, 30});
    ramp->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* m = ramp->AddComponent<MeshCollider>();
    m->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 2, 1}, {-1, 2, 1}}, {0, 1, 2, 0, 2, 3});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, s);
    EXPECT_NEAR(hit.distance, 9.0f, 0.01f);
    ASSERT_TRUE(Physics::Raycast({2.7f, 5, 20}, {0, -1, 0}, hit));  // near the capsule's end cap
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.point.y, std::sqrt(0.25f - 0.2f * 0.2f), 0.01f);
    EXPECT_FALSE(Physics::Raycast({3.2f, 5, 20}, {0, -1, 0}));
    // The ramp turned 90 degrees rises along +X; a drop at x = 0.5 lands at y = 1.5.
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 30}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, m);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.01f);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_GT(hit.normal.y, 0.5f);

    // A broken mesh is reported and collides with nothing.
    m->SetMesh({{0, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast({0.5f, 5, 30}, {0, -1, 0}));
    EXPECT_TRUE(Log::Contains("MeshCollider on 'Ramp': mesh index 1 (1) is outside the 1 vertices"));
}
