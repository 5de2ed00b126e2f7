// Physics components read from and written to prefab JSON.
#include "PhysicsFixture.h"
#include "engine/content/Content.h"
#include "engine/physics/PhysicsTypes.h"

using namespace eng;

// Reads one prefab twice over: the door built from JSON and a copy made from that door go through
// the same checks, so a field lost while parsing or while cloning fails in the same place. A
// second prefab with two bad materials then checks that each mistake is reported in the log.
TEST_F(PhysicsTest, PrefabFieldsReachTheComponentsAndSurviveACopy) {
    RegisterPhysicsTypes();
    RegisterPhysicsTypes();  // guarded
    Json prefab = Json::parse(R"({
        "name": "Door", "layer": 7,
        "components": [
            {"type": "Rigidbody", "mass": 40, "isKinematic": true, "constraints": 112, "interpolation": 1,
             "drag": 0.5, "useGravity": false},
            {"type": "BoxCollider", "size": [1, 2, 0.1], "center": [0.5, 1, 0], "isTrigger": false,
             "material": {"dynamicFriction": 0.2, "bounciness": 0.3, "frictionCombine": "Minimum", "bounceCombine": 3}}
        ],
        "children": [
            {"name": "Handle", "components": [
                {"type": "CapsuleCollider", "radius": 0.05, "height": 0.3, "direction": 2},
                {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
                {"type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2], "convex": true}
            ]}
        ]})");
    GameObject* door = InstantiateJson(prefab, "test");
    ASSERT_NE(door, nullptr);
    // Both list elements are made before the first pass, so the copy is taken from the door as it
    // was loaded.
    for (GameObject* go : {door, Instantiate(door)}) {
        auto* r = go->GetComponent<Rigidbody>();
        ASSERT_NE(r, nullptr);
        EXPECT_FLOAT_EQ(r->mass(), 40.0f);
        EXPECT_TRUE(r->isKinematic());
        // The JSON gives constraints as the plain number 112, which is 16 + 32 + 64, three bits
        // that together must read back as frozen rotation.
        EXPECT_TRUE(r->freezeRotation());
        EXPECT_EQ(r->interpolation(), RigidbodyInterpolation::Interpolate);
        EXPECT_FALSE(r->useGravity());
        auto* box = go->GetComponent<BoxCollider>();
        EXPECT_EQ(box->size(), Vector3(1, 2, 0.1f));
        EXPECT_EQ(box->center(), Vector3(0.5f, 1, 0));
        EXPECT_FLOAT_EQ(box->material().dynamicFriction, 0.2f);
        EXPECT_FLOAT_EQ(box->material().staticFriction, 0.6f);  // left at its default
        // Combine rules may be written by name or by number: friction uses "Minimum" here, while
        // bounce uses 3, which must come out as Maximum.
        EXPECT_EQ(box->material().frictionCombine, PhysicMaterialCombine::Minimum);
        EXPECT_EQ(box->material().bounceCombine, PhysicMaterialCombine::Maximum);
        Transform* handle = go->transform()->Find("Handle");
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->GetComponent<CapsuleCollider>()->direction(), 2);
        EXPECT_TRUE(handle->GetComponent<SphereCollider>()->isTrigger());
        EXPECT_EQ(handle->GetComponent<MeshCollider>()->indices().size(), 3u);
        EXPECT_TRUE(handle->GetComponent<MeshCollider>()->convex());
        // The collider sits on the child and the body on the parent. On the second pass r is the
        // copy's own body, so a clone still tied to the original door would fail here.
        EXPECT_EQ(handle->GetComponent<CapsuleCollider>()->attachedRigidbody(), r);
    }

    Json bad = Json::parse(R"({"name": "Bad", "components": [
        {"type": "BoxCollider", "material": {"grip": 1}},
        {"type": "SphereCollider", "material": {"frictionCombine": "Sticky"}}]})");
    // Both messages are expected from one load, so the unknown field in the first collider must
    // not keep the second from being read.
    InstantiateJson(bad, "bad.json");
    EXPECT_TRUE(Log::Contains("unknown material field 'grip'"));
    EXPECT_TRUE(Log::Contains("unknown combine rule 'Sticky'"));
}
