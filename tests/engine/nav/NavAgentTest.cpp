// NavMeshAgent walking on the plane-with-wall fixture, driven by whole runtime frames.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "tests/engine/core/CoreFixture.h"
#include "tests/engine/nav/NavGeometry.h"

using eng::GameObject;
using eng::NavMeshAgent;
using eng::NavSystem;
using eng::Vector3;

namespace {

// Gives each test a freshly baked mesh of the floor with its wall. NavSystem is a single shared
// object, so whatever a test changes in it or in the time scale has to be put back in TearDown.
class NavAgentTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::RegisterNavTypes();
        Soup s = PlaneWithWall();
        // A failed assertion in SetUp makes the test framework skip the test body, so no test runs
        // on a missing mesh.
        ASSERT_TRUE(NavSystem::Get().Bake(s.verts, s.indices));
    }
    void TearDown() override {
        // Restored here and not just in the tests, because a failed ASSERT leaves a test before
        // its last lines.
        eng::Time::SetTimeScale(1.0f);
        NavSystem::Get().SetGeometrySource(defaultSource_);
        CoreTest::TearDown();
    }
    // Initialised when the fixture object is built, before SetUp and the test body, so it holds
    // the source that was in place before the test swapped it.
    NavSystem::GeometrySource defaultSource_ = NavSystem::Get().geometrySource();
    static NavMeshAgent* Spawn(Vector3 at, const char* name = "Walker") {
        GameObject* go = GameObject::Create(name);
        // The position is set before the agent is added, so the agent begins life at the place the
        // test asks for.
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    static Vector3 Pos(NavMeshAgent* a) { return a->transform()->position(); }
    // Steps until the agent has arrived (or `seconds` pass); checks it never enters the wall.
    static bool WalkUntilArrived(NavMeshAgent* a, float seconds) {
        // The wall check covers the stretch between two frames and not just the end points, so a
        // jump through the wall within one frame is noticed too.
        Vector3 last = Pos(a);
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Frames(1);
            EXPECT_FALSE(CrossesWall(last, Pos(a), -0.05f)) << "frame " << i << " at " << Pos(a).x << "," << Pos(a).z;
            last = Pos(a);
            // Arrival needs a finished path search, a remaining distance within the stopping
            // distance, and a standstill. An agent without a path has a remaining distance of 0
            // and would pass at once, so callers must first set a destination successfully.
            if (!a->pathPending() && a->remainingDistance() <= a->stoppingDistance + 0.05f &&
                a->velocity().magnitude() < 0.01f)
                return true;
        }
        return false;
    }
};

TEST_F(NavAgentTest, WalksRoundTheWallAndStopsWithinStoppingDistance) {
    NavMeshAgent* a = Spawn({0, 0, -6});
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    // SetDestination only files the request. Until the next frame has found the path, the
    // remaining distance is infinite, so waiting code does not take the agent for arrived.
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    Frames(1);
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    // The straight line from z = -6 to z = 6 is 12 long, so a path round the wall has to be
    // longer.
    EXPECT_GT(a->remainingDistance(), 12.0f);

    // Mid-walk the object faces the way it moves.
    Frames(60);
    Vector3 v = a->velocity();
    ASSERT_GT(v.magnitude(), 2.0f);
    EXPECT_LE(v.magnitude(), a->speed + 0.01f);
    // A dot product of 0.8 allows about 37 degrees between facing and movement, which leaves room
    // for turning at corners.
    EXPECT_GT(Vector3::Dot(a->transform()->forward(), v.normalized()), 0.8f);

    ASSERT_TRUE(WalkUntilArrived(a, 12.0f));
    float d = Vector3::Distance(Pos(a), {0, 0, 6});
    EXPECT_LE(d, a->stoppingDistance + 0.1f);
    EXPECT_GT(d, 0.2f);  // it stopped at the stopping distance, not on the point
    // Arriving does not clear the path, so the destination can still be read.
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->destination().z, 6.0f, 0.05f);
    // And stays put.
    Vector3 at = Pos(a);
    Frames(30);
    EXPECT_LT(Vector3::Distance(Pos(a), at), 0.01f);
}

TEST_F(NavAgentTest, WithoutAutoBrakingTheFinalStretchIsAtFullSpeed) {
    NavMeshAgent* a = Spawn({-8, 0, -6});
    a->autoBraking = false;
    ASSERT_TRUE(a->SetDestination({-8, 0, 6}));
    float fastestNearEnd = 0;
    // The hasPath test keeps the loop from ending on the remaining distance of an agent that has
    // no path yet. The 600 frames, 10 seconds, are just an upper limit.
    for (int i = 0; i < 600 && !(a->hasPath() && a->remainingDistance() < 0.06f); ++i) {
        Frames(1);
        // Only speeds from the last metre before the target count, so the fast middle of the walk
        // cannot satisfy the check.
        if (Pos(a).z > 5.0f && Pos(a).z < 6.0f) fastestNearEnd = std::max(fastestNearEnd, a->velocity().magnitude());
    }
    EXPECT_GT(fastestNearEnd, 0.9f * a->speed);
    Frames(120);
    // It runs past and brakes with its acceleration: v^2 / 2a beyond the point at most.
    float overshoot = a->speed * a->speed / (2 * a->acceleration);
    // With a speed of 3.5 and an acceleration of 8, for example, the overshoot is 12.25 / 16, or
    // about 0.77. Another 0.2 is allowed on top.
    EXPECT_LT(Vector3::Distance(Pos(a), {-8, 0, 6}), overshoot + 0.2f);
    EXPECT_LT(a->velocity().magnitude(), 0.01f);
}

TEST_F(NavAgentTest, AgentFarFromTheMeshIsNotOnItUntilMovedBack) {
    struct Case { const char* name; Vector3 at; };
    const Case cases[] = {{"high above", {0, 2.5f, -6}}, {"below", {0, -1.5f, -6}}, {"beyond the edge", {14, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so each refused SetDestination has to log its own
        // message.
        eng::Log::Clear();
        NavMeshAgent* a = Spawn(c.at);
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->SetDestination({0, 0, 6}));
        EXPECT_TRUE(eng::Log::Contains("SetDestination"));
        EXPECT_FALSE(a->pathPending());
        Frames(5);
        EXPECT_EQ(Pos(a), c.at);  // not dragged onto the mesh
        // Moving the object onto the mesh puts the agent back on it.
        a->transform()->SetPosition({3, 0.3f, -6});
        // No frame runs after the move. By the time it is asked, the agent must be back on the
        // mesh and lowered from 0.3 to the floor, give or take 0.15.
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_NEAR(Pos(a).y, 0.0f, 0.15f);
        // Warp refuses far places and keeps the agent where it was.
        EXPECT_FALSE(a->Warp({0, 10, 0}));
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_TRUE(a->Warp({-3, 0, 6}));
        EXPECT_NEAR(Pos(a).x, -3.0f, 0.05f);
        // Removes the agent at once, without waiting for a frame, so the count after the loop can
        // be 0.
        eng::DestroyImmediate(a->gameObject());
    }
    EXPECT_EQ(NavSystem::Get().agentCount(), 0);
}

TEST_F(NavAgentTest, StopHoldsTheAgentAndResumeCarriesOn) {
    NavMeshAgent* a = Spawn({0, 0, -6});
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    Frames(60);
    a->Stop();
    EXPECT_TRUE(a->isStopped());
    Frames(60);  // brakes within 3.5 / 8 s
    EXPECT_LT(a->velocity().magnitude(), 0.01f);
    Vector3 held = Pos(a);
    Frames(60);
    EXPECT_LT(Vector3::Distance(Pos(a), held), 0.01f);
    // Stopping keeps the destination, which is why Resume needs no new SetDestination.
    EXPECT_NEAR(a->destination().z, 6.0f, 0.05f);

    a->Resume();
    EXPECT_FALSE(a->isStopped());
    Frames(30);
    // At 3.5 and 8 the agent gathers speed for 0.44 seconds and covers about 0.98 in the half
    // second, well above the 0.5 asked for.
    EXPECT_GT(Vector3::Distance(Pos(a), held), 0.5f);
    EXPECT_TRUE(WalkUntilArrived(a, 12.0f));
    EXPECT_LT(Vector3::Distance(Pos(a), {0, 0, 6}), 0.2f);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgents) {
    NavMeshAgent* a = Spawn({0, 0, -6});
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    Frames(30);
    eng::Time::SetTimeScale(0.0f);
    Vector3 frozen = Pos(a);
    Vector3 v = a->velocity();
    Frames(60);
    // Compared exactly, not within a tolerance: with the time scale at 0 the sixty frames must not
    // move the agent at all.
    EXPECT_EQ(Pos(a), frozen);
    EXPECT_EQ(a->velocity(), v);  // picks up where it was, not from a standstill
    eng::Time::SetTimeScale(1.0f);
    Frames(10);
    // Ten frames at 3.5 cover about 0.58. From a standstill with an acceleration of 8 it would be
    // about 0.11, so passing 0.3 shows that the speed was kept.
    EXPECT_GT(Vector3::Distance(Pos(a), frozen), 0.3f);
}

TEST_F(NavAgentTest, ResetPathAndUnreachableDestinations) {
    NavMeshAgent* a = Spawn({0, 0, -6});
    EXPECT_FALSE(a->SetDestination({0, 0, 40}));  // nowhere near the mesh
    EXPECT_FALSE(a->hasPath());
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    Frames(30);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_FALSE(a->pathPending());
    // A cleared path reads as 0, unlike a pending one, which reads as infinite.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    Frames(60);
    EXPECT_LT(a->velocity().magnitude(), 0.01f);

    // An island off the floor's east edge: the agent walks to the closest point it can reach.
    Soup s = PlaneWithWall();
    s.Plane(6.0f, 0.0f, 20.0f, 0.0f);
    // Replaces the mesh under a living agent. The next line makes sure that the agent has moved
    // over to the new one before it is sent anywhere.
    ASSERT_TRUE(NavSystem::Get().Bake(s.verts, s.indices));
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->SetDestination({20, 0, -2}));
    Frames(600);
    EXPECT_EQ(a->pathStatus(), eng::NavPathStatus::Partial);
    // The floor ends at x = 10 and the walkable area stays an agent radius of 0.4 inside it, so
    // the closest reachable point is near 9.6.
    EXPECT_NEAR(Pos(a).x, 10.0f - 0.4f, 0.3f);
    // The distance is measured to the end of the partial path. The requested point is still about
    // 10 away.
    EXPECT_LT(a->remainingDistance(), 0.1f);
    EXPECT_LT(a->velocity().magnitude(), 0.01f);
}

TEST_F(NavAgentTest, ManyAgentsShareTheMeshAndSurviveDestruction) {
    // More agents than the crowd starts with, so it has to grow mid-run.
    std::vector<eng::Handle<NavMeshAgent>> agents;
    for (int i = 0; i < 80; ++i) {
        // Lays out ten columns 2 apart and eight rows 1 apart, from (-9, -9) to (9, -2). The first
        // 40 agents, in the rows from z = -9 to -6, are sent to z = 8, and the 40 standing in
        // front of them are in their way.
        NavMeshAgent* a = Spawn({-9.0f + (i % 10) * 2.0f, 0, -9.0f + (i / 10) * 1.0f});
        ASSERT_TRUE(a->isOnNavMesh()) << i;
        if (i < 40) {
            ASSERT_TRUE(a->SetDestination({-9.0f + (i % 10) * 2.0f, 0, 8}));
        }
        agents.emplace_back(a);
    }
    Frames(30);
    // Destroys the agents with even numbers in the middle of the walk. The list holds handles and
    // not plain pointers because half of its objects go away here; the odd-numbered ones are the
    // survivors checked below.
    for (int i = 0; i < 80; i += 2) eng::Destroy(agents[static_cast<size_t>(i)]->gameObject());
    Frames(600);  // the walkers queue through the standing ones and round the wall
    EXPECT_EQ(NavSystem::Get().agentCount(), 40);
    int farAlong = 0;
    for (int i = 1; i < 40; i += 2) {
        NavMeshAgent* a = agents[static_cast<size_t>(i)].get();
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isOnNavMesh());
        farAlong += Pos(a).z > 4.0f;
    }
    // Half of the 40 walkers had odd numbers, so all 20 survivors must have got past z = 4.
    EXPECT_EQ(farAlong, 20);
    // No two survivors stand inside each other.
    for (int i = 1; i < 80; i += 2)
        for (int j = i + 2; j < 80; j += 2)
            EXPECT_GT(Vector3::Distance(Pos(agents[static_cast<size_t>(i)].get()), Pos(agents[static_cast<size_t>(j)].get())),
                      0.5f);
}

TEST_F(NavAgentTest, SceneWithNavigationSettingsBakesOnLoad) {
    namespace fs = std::filesystem;
    // The process number in the folder name keeps test processes that run side by side out of each
    // other's files.
    fs::path root = fs::temp_directory_path() / ("nav_scene_" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes/build.json") << R"({ "scenes": ["Street", "Menu"] })";
    std::ofstream(root / "scenes/Street.json") << R"({
        "settings": { "navigation": { "agentRadius": 0.3, "cellSize": 0.15, "layerMask": 1 } },
        "objects": [ { "name": "Cop", "transform": { "position": [0, 0, -6] },
                       "components": [ { "type": "NavMeshAgent", "speed": 5, "stoppingDistance": 1 } ] } ] })";
    std::ofstream(root / "scenes/Menu.json") << R"({ "objects": [] })";
    // The content root is shared by the whole process, so it is kept here and restored before the
    // folder is deleted.
    std::string oldRoot = eng::Resources::ContentRoot();
    eng::Resources::SetContentRoot(root.string());
    ASSERT_TRUE(eng::InstallSceneContent());

    int calls = 0, mask = 0;
    // The lambda holds references to the counters of this test, so it must not stay installed
    // afterwards. TearDown puts the old source back.
    NavSystem::Get().SetGeometrySource([&](std::vector<Vector3>& v, std::vector<int>& i, int layerMask) {
        ++calls;
        mask = layerMask;
        Soup s = PlaneWithWall();
        v = s.verts;
        i = s.indices;
    });
    eng::SceneManager::LoadScene("Street");
    // The load takes effect during this frame, so the mesh and the objects are not looked at
    // before it.
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mask, 1);
    ASSERT_TRUE(NavSystem::Get().navMesh().IsValid());
    EXPECT_FLOAT_EQ(NavSystem::Get().navMesh().settings().agentRadius, 0.3f);
    // The scene file gives no cell height. It is expected at half the cell size: 0.15 / 2 = 0.075.
    EXPECT_FLOAT_EQ(NavSystem::Get().navMesh().settings().cellHeight, 0.075f);
    GameObject* cop = GameObject::Find("Cop");
    ASSERT_NE(cop, nullptr);
    NavMeshAgent* a = cop->GetComponent<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 5.0f);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({0, 0, 6}));

    // A scene without navigation has no mesh.
    eng::SceneManager::LoadScene("Menu");
    Frames(1);
    // The count stays at 1 because a scene without navigation settings does not ask for geometry.
    // The mesh of the previous scene has to be gone all the same.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(NavSystem::Get().navMesh().IsValid());

    eng::Resources::SetContentRoot(oldRoot);
    fs::remove_all(root);
}

TEST_F(NavAgentTest, BadNavigationSettingsAreReported) {
    NavSystem::Get().SetGeometrySource([](std::vector<Vector3>& v, std::vector<int>& i, int) {
        Soup s = PlaneWithWall();
        v = s.verts;
        i = s.indices;
    });
    eng::Log::Clear();
    // A value of the wrong type or an unknown key is reported but does not stop the bake. The
    // radius falls back to its default of 0.4.
    EXPECT_TRUE(NavSystem::Get().BakeFromSettings(eng::Json::parse(R"({ "agentRadius": "wide", "celSize": 1 })")));
    EXPECT_TRUE(eng::Log::Contains("navigation.agentRadius should be a number"));
    EXPECT_TRUE(eng::Log::Contains("unknown navigation key 'celSize'"));
    EXPECT_FLOAT_EQ(NavSystem::Get().navMesh().settings().agentRadius, 0.4f);
    // A plain true asks for a bake with default settings.
    EXPECT_TRUE(NavSystem::Get().BakeFromSettings(true));
    EXPECT_FALSE(NavSystem::Get().BakeFromSettings(eng::Json::parse(R"({ "agentHeight": -2 })")));
    EXPECT_TRUE(eng::Log::Contains("agentHeight must be positive"));
    EXPECT_FALSE(NavSystem::Get().BakeFromSettings(eng::Json::parse("[1, 2]")));
    // The bakes before had succeeded, so this shows that a refused one leaves no old mesh behind.
    EXPECT_FALSE(NavSystem::Get().navMesh().IsValid());
    NavSystem::Get().SetGeometrySource(nullptr);
    EXPECT_FALSE(NavSystem::Get().BakeFromSettings(true));
    EXPECT_TRUE(eng::Log::Contains("no geometry source"));
}

}  // namespace
