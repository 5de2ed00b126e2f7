// WaypointFollower round a 10 m square, in game time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/Content.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/WaypointFollower.h"
#include "tests/engine/core/CoreFixture.h"

using eng::GameObject;
using eng::Vector3;
using eng::WaypointFollower;

namespace {

const std::vector<Vector3> kSquare = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};

// Distance from p to the square's outline.
float OffRoute(Vector3 p) {
    float dx = std::min(std::fabs(p.x), std::fabs(p.x - 10)), dz = std::min(std::fabs(p.z), std::fabs(p.z - 10));
    bool insideX = p.x >= 0 && p.x <= 10, insideZ = p.z >= 0 && p.z <= 10;
    if (insideX && insideZ) return std::min(dx, dz);
    return std::hypot(insideX ? 0.0f : dx, insideZ ? 0.0f : dz);
}

class WaypointFollowerTest : public CoreTest {
protected:
    void TearDown() override {
        eng::Time::SetTimeScale(1.0f);
        CoreTest::TearDown();
    }
    static WaypointFollower* Car(Vector3 at, float speed = 10.0f) {
        GameObject* go = GameObject::Create("Car");
        go->transform()->SetPosition(at);
        auto* f = go->AddComponent<WaypointFollower>();
        f->points = kSquare;
        f->speed = speed;
        return f;
    }
    static Vector3 Pos(WaypointFollower* f) { return f->transform()->position(); }
};

TEST_F(WaypointFollowerTest, LoopsAtSteadySpeedAndFacesTheRoad) {
    WaypointFollower* car = Car({0, 0, 0});
    Frames(1);  // Start joins the first leg
    EXPECT_EQ(car->targetIndex(), 1);
    Vector3 last = Pos(car);
    // 40 m of loop at 10 m/s: one lap in 4 s; run a little over two laps.
    for (int i = 0; i < 60 * 9; ++i) {
        Frames(1);
        Vector3 p = Pos(car);
        ASSERT_LT(OffRoute(p), 1e-3f) << "frame " << i;
        // Speed holds at corners too: the step is the full 1/6 m, or its chord.
        float step = Vector3::Distance(p, last);
        ASSERT_GT(step, 0.11f) << "frame " << i;
        ASSERT_LE(step, 10.0f / 60.0f + 1e-4f);
        last = p;
    }
    EXPECT_EQ(car->laps(), 2);
    // Halfway down the +z leg it heads +z.
    while (!(Pos(car).x > 9.9f && Pos(car).z > 4.0f && Pos(car).z < 6.0f)) Frames(1);
    EXPECT_GT(Vector3::Dot(car->transform()->forward(), {0, 0, 1}), 0.95f);
}

TEST_F(WaypointFollowerTest, PauseHoldsUntilResumeAndTimeScaleZeroFreezes) {
    WaypointFollower* car = Car({0, 0, 0});
    Frames(30);
    car->Pause();
    EXPECT_TRUE(car->isPaused());
    Vector3 held = Pos(car);
    Frames(60);
    EXPECT_EQ(Pos(car), held);
    car->Resume();
    EXPECT_FALSE(car->isPaused());
    Frames(6);
    EXPECT_NEAR(Vector3::Distance(Pos(car), held), 1.0f, 0.01f);

    eng::Time::SetTimeScale(0.0f);
    held = Pos(car);
    Frames(30);
    EXPECT_EQ(Pos(car), held);
    eng::Time::SetTimeScale(1.0f);

    car->Stop();
    EXPECT_TRUE(car->isStopped());
    held = Pos(car);
    Frames(30);
    EXPECT_EQ(Pos(car), held);
    car->Restart();
    Frames(6);
    EXPECT_GT(Vector3::Distance(Pos(car), held), 0.9f);
}

TEST_F(WaypointFollowerTest, JoinsAtTheNearestLeg) {
    // Placed beside the far leg (2 -> 3), it heads for that leg's end, not for point 0.
    WaypointFollower* car = Car({4, 0, 10.5f});
    Frames(1);
    EXPECT_EQ(car->targetIndex(), 3);
    Frames(60);
    EXPECT_LT(OffRoute(Pos(car)), 1e-3f);
    EXPECT_NEAR(Pos(car).x, 0.0f, 1e-3f);  // round the corner, now on leg 3 -> 0
}

TEST_F(WaypointFollowerTest, MarkerObjectsAreFollowedSkippedWhenGoneAndEndTheRoute) {
    std::vector<eng::Handle<eng::Transform>> markers;
    for (Vector3 p : kSquare) {
        GameObject* m = GameObject::Create("Marker");
        m->transform()->SetPosition(p);
        markers.emplace_back(m->transform());
    }
    GameObject* go = GameObject::Create("Patrol");
    auto* f = go->AddComponent<WaypointFollower>();
    f->waypoints = markers;
    f->loop = false;
    f->speed = 10.0f;
    Frames(1);
    EXPECT_EQ(f->targetIndex(), 1);
    // Marker 2 is moved and marker 1 removed: the route follows.
    markers[2]->SetPosition({0, 0, 20});
    eng::Destroy(markers[1]->gameObject());
    Frames(60 * 4);  // 20 m to the moved marker, then 10 m back to marker 3 at (0, 0, 10)
    EXPECT_NEAR(Pos(f).z, 10.0f, 1e-3f);
    EXPECT_TRUE(f->isFinished());
    Vector3 end = Pos(f);
    Frames(30);
    EXPECT_EQ(Pos(f), end);
}

TEST_F(WaypointFollowerTest, RouteLoadsFromContentWithMarkerPaths) {
    eng::RegisterNavTypes();
    eng::Json route = eng::Json::parse(R"({
        "name": "Route",
        "children": [
            { "name": "A", "transform": { "position": [0, 0, 0] } },
            { "name": "B", "transform": { "position": [10, 0, 0] } },
            { "name": "Car", "transform": { "position": [0, 0, 0] },
              "components": [ { "type": "WaypointFollower", "waypoints": ["A", "B"], "speed": 5, "loop": false } ] } ] })");
    GameObject* root = eng::InstantiateJson(route, "test route");
    ASSERT_NE(root, nullptr);
    auto* f = root->transform()->Find("Car")->gameObject()->GetComponent<WaypointFollower>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->waypoints.size(), 2u);
    EXPECT_EQ(f->waypoints[1].get(), root->transform()->Find("B"));
    Frames(60 * 3);
    EXPECT_TRUE(f->isFinished());
    EXPECT_NEAR(Pos(f).x, 10.0f, 1e-3f);
}

}  // namespace
