#include "CoreFixture.h"
#include "engine/core/Random.h"

using namespace eng;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CoreTest, EulerAnglesFollowYawPitchRollConvention) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Round trips away from gimbal lock.
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 80, 5}, Vector3{45, 200, 300}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quaternion::LookRotation(Vector3::right()) * Vector3::forward(), Vector3::right());
}

TEST_F(CoreTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto* p = GameObject::Create("p")->transform();
    p->SetPosition({10, 0, 0});
    p->SetRotation(Quaternion::Euler(0, 90, 0));
    p->SetLocalScale({2, 2, 2});
    auto* c = GameObject::Create("c")->transform();
    c->SetPosition({10, 0, 5});
    c->SetParent(p, true);
    ExpectNear(c->position(), {10, 0, 5});
    ExpectNear(c->lossyScale(), {1, 1, 1});
    ExpectNear(c->localPosition(), {-2.5f, 0, 0});

    auto* d = GameObject::Create("d")->transform();
    d->SetLocalPosition({1, 0, 0});
    d->SetParent(p, false);
    ExpectNear(d->localPosition(), {1, 0, 0});
    ExpectNear(d->position(), {10, 0, -2});
    ExpectNear(p->InverseTransformPoint(d->position()), {1, 0, 0});
    ExpectNear(p->TransformDirection(Vector3::forward()), Vector3::right());
    ExpectNear(d->forward(), Vector3::right());
}

TEST_F(CoreTest, ChildrenKeepOrderAndFindByPath) {
    auto* root = GameObject::Create("root")->transform();
    for (const char* n : {"a", "b", "c"}) GameObject::Create(n)->transform()->SetParent(root);
    GameObject::Create("deep")->transform()->SetParent(root->GetChild(1));
    EXPECT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->Find("b/deep")->gameObject()->name, "deep");
    EXPECT_EQ(root->Find("b/nothing"), nullptr);
    root->GetChild(0)->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0)->gameObject()->name, "b");
    EXPECT_EQ(root->GetChild(2)->gameObject()->name, "a");
    EXPECT_EQ(root->GetChild(5), nullptr);
    // No cycles.
    root->SetParent(root->Find("b/deep"));
    EXPECT_EQ(root->parent(), nullptr);
}

TEST_F(CoreTest, TransformVersionGrowsWithAncestorChanges) {
    auto* p = GameObject::Create("p")->transform();
    auto* c = GameObject::Create("c")->transform();
    c->SetParent(p);
    uint64_t v = c->version();
    p->SetLocalPosition({1, 2, 3});
    EXPECT_GT(c->version(), v);
}

TEST_F(CoreTest, RandomRangesAndSeeding) {
    Random::InitState(42);
    int a = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), a);
    bool sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int r = Random::Range(0, 3);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 3) << "integer top is exclusive";
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        sawTop = sawTop || r == 2;
    }
    EXPECT_TRUE(sawTop);
    EXPECT_EQ(Random::Range(5, 5), 5);
}
