// The default bake geometry: static colliders, through the physics layer.
#if defined(PRECINCT_NAV_TEST_PHYSICS)
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/core/CoreFixture.h"

using eng::GameObject;
using eng::NavSystem;
using eng::Vector3;

namespace {

class NavPhysicsTest : public CoreTest {};

GameObject* Box(const char* name, Vector3 at, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<eng::BoxCollider>()->SetSize(size);
    return go;
}

TEST_F(NavPhysicsTest, BakesTheStaticCollidersOnly) {
    eng::RegisterNavTypes();
    ASSERT_TRUE(NavSystem::Get().geometrySource());
    Box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
    Box("Wall", {0, 1, 0}, {10, 2, 1});
    // A crate that moves is not ground: the mesh runs under it.
    Box("Crate", {-7, 1, -6}, {2, 2, 2})->AddComponent<eng::Rigidbody>();
    // A wall on a layer left out of the mask is not baked either.
    Box("Hedge", {7, 1, -6}, {2, 2, 2})->layer = 9;

    ASSERT_TRUE(NavSystem::Get().BakeFromSettings(eng::Json::parse(R"({ "layerMask": -513 })")));
    const eng::NavMesh& mesh = NavSystem::Get().navMesh();
    eng::NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({-7, 0, -6}, 0.2f, hit));  // under the crate
    EXPECT_TRUE(mesh.SamplePosition({7, 0, -6}, 0.2f, hit));   // under the hedge
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.3f, hit));   // inside the wall
    std::vector<Vector3> corners;
    eng::NavPathStatus status;
    ASSERT_TRUE(mesh.CalculatePath({0, 0, -6}, {0, 0, 6}, corners, &status));
    EXPECT_EQ(status, eng::NavPathStatus::Complete);
    bool pastAnEnd = false;
    for (const Vector3& c : corners) pastAnEnd |= std::fabs(c.x) >= 5.3f;
    EXPECT_TRUE(pastAnEnd);
}

}  // namespace
#endif
