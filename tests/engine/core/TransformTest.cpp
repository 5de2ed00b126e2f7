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

// The world pose is cached; these checks compare it with one computed afresh from the
// local poses up the chain, after the orders of changes and reads that can leave a
// cache stale.
namespace {
Matrix4x4 WalkedMatrix(const Transform* t) {
    Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}
void ExpectFresh(const Transform* t, const char* when) {
    SCOPED_TRACE(std::string(when) + ": " + t->gameObject()->name);
    Matrix4x4 want = WalkedMatrix(t), got = t->localToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got.m[c][r], want.m[c][r], 1e-4f) << "m[" << c << "][" << r << "]";
    ExpectNear(t->position(), want.MultiplyPoint3x4({}));
}

class SwappedTransform : public Transform {};
}  // namespace

TEST_F(CoreTest, CachedWorldPosesFollowEveryChange) {
    // root - a - a1 - a2, and root - b (a2 is the deepest)
    auto make = [](const char* name, Transform* parent, Vector3 p) {
        auto* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition(p);
        t->SetLocalEulerAngles({0, 30, 0});
        return t;
    };
    Transform* root = make("root", nullptr, {1, 0, 0});
    Transform* a = make("a", root, {0, 1, 0});
    Transform* a1 = make("a1", a, {0, 0, 1});
    Transform* a2 = make("a2", a1, {2, 0, 0});
    Transform* b = make("b", root, {0, 0, 3});
    std::vector<Transform*> all{root, a, a1, a2, b};
    for (Transform* t : all) ExpectFresh(t, "built");

    // A parent moved after a child was read; the grandchild read first pulls its chain fresh.
    root->SetLocalPosition({5, 0, 0});
    ExpectFresh(a2, "root moved");
    // The chain is fresh now and b still stale: moving root again must reach all of them.
    root->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    for (Transform* t : all) ExpectFresh(t, "root turned");
    // A change in the middle leaves the parent alone and reaches below.
    uint64_t rootVersion = root->version(), a2Version = a2->version();
    a->SetLocalPosition({0, 2, 0});
    EXPECT_EQ(root->version(), rootVersion);
    EXPECT_GT(a2->version(), a2Version);
    for (Transform* t : all) ExpectFresh(t, "a moved");

    // Scale: non-uniform on the way down reaches points, lossy scale and directions.
    a->SetLocalScale({2, 1, 0.5f});
    ExpectFresh(a2, "a scaled");
    ExpectNear(a2->lossyScale(), {2, 1, 0.5f});
    ExpectNear(a1->TransformPoint({1, 1, 1}), WalkedMatrix(a1).MultiplyPoint3x4({1, 1, 1}));

    // Reparenting: read under a, moved under b keeping its local values, then the old
    // parent moves (nothing happens) and the new one moves (it follows).
    a1->SetParent(b, false);
    for (Transform* t : all) ExpectFresh(t, "a1 under b");
    a2Version = a2->version();
    a->SetLocalPosition({9, 9, 9});
    EXPECT_EQ(a2->version(), a2Version) << "the old parent no longer moves it";
    b->SetLocalPosition({0, -1, 0});
    for (Transform* t : all) ExpectFresh(t, "b moved");
    // Keeping the world pose across a reparent.
    Vector3 before = a2->position();
    a2->SetParent(a, true);
    ExpectNear(a2->position(), before);
    ExpectFresh(a2, "a2 under a");

    // A transform swapped for a specialised one keeps its children's poses live.
    ExpectFresh(a2, "read before the swap");
    auto* swapped = a->gameObject()->AddComponent<SwappedTransform>();
    swapped->SetLocalPosition({-3, 0, 0});
    ExpectFresh(a2, "swapped parent moved");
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
