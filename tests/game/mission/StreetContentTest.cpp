// The shipped street: the block's hazard volumes, its traffic loop and the street life
// prefab, loaded as the mission scene loads them.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/nav/WaypointFollower.h"
#include "engine/physics/BoxCollider.h"
#include "game/mission/CiviliansController.h"
#include "game/mission/HazardVolumes.h"
#include "game/mission/TrafficController.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {
class StreetContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        block = Instantiate(Resources::Load("World/CityBlock"));
        ASSERT_TRUE(block);
    }
    // Whether a point lies inside the box of any trigger holding a T.
    template <class T> static bool Covered(Vector3 p) {
        for (T* volume : FindObjectsOfType<T>()) {
            auto* box = volume->template GetComponent<BoxCollider>();
            Vector3 lo, hi;
            box->GetWorldBounds(lo, hi);
            if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z) return true;
        }
        return false;
    }
    GameObject* block = nullptr;
};
}  // namespace

// A step off any edge of the ground lands in an out-of-world volume: probes 1 m outside
// the outline (the street with its yards x -30..30, z -12..40, the plaza x -14..14 up to
// z 64), 3 m down, all round it and at the corners; nothing under the ground is covered.
TEST_F(StreetContentTest, EveryEdgeOfTheBlockHasAVolumeBelowIt) {
    Frames(2);
    ASSERT_EQ(TemplateProblems(), "");
    struct Probe {
        float x, z;
    };
    std::vector<Probe> outside;
    for (float x = -31; x <= 31; x += 2) outside.push_back({x, -13});          // south
    for (float z = -13; z <= 41; z += 2) outside.push_back({-31, z});          // west
    for (float z = -13; z <= 41; z += 2) outside.push_back({31, z});           // east
    for (float x = -31; x <= -15; x += 2) outside.push_back({x, 41});          // beside the plaza
    for (float x = 15; x <= 31; x += 2) outside.push_back({x, 41});
    for (float z = 41; z <= 65; z += 2) outside.push_back({-15, z});           // the plaza's sides
    for (float z = 41; z <= 65; z += 2) outside.push_back({15, z});
    for (float x = -15; x <= 15; x += 2) outside.push_back({x, 65});           // its north edge
    for (const Probe& p : outside) EXPECT_TRUE(Covered<GameOverTrigger>({p.x, -3, p.z})) << p.x << ", " << p.z;
    for (const Probe& p : {Probe{0, 0}, Probe{-29, -11}, Probe{29, 39}, Probe{-13, 63}, Probe{13, 41}})
        EXPECT_FALSE(Covered<GameOverTrigger>({p.x, -3, p.z})) << "under the ground at " << p.x << ", " << p.z;
    EXPECT_TRUE(Covered<InstantDeathCollider>({-10, -5, 60})) << "the pit's bottom";
    EXPECT_TRUE(Covered<DamageZone>({-8.9f, 1, 29})) << "the burning drum";
}

// The everyday crowd: each figure settles in the pose its flags give it, the walkers move,
// and everyone is on the civilians' layer with a kinematic body traffic can see.
TEST_F(StreetContentTest, TheStreetLifeTakesItsPoses) {
    GameObject* life = Instantiate(Resources::Load("Civilians/StreetLife"));
    ASSERT_TRUE(life);
    Frames(60);
    ASSERT_EQ(TemplateProblems(), "");
    struct Case {
        const char* name;
        const char* state;
        bool walks;
    } cases[] = {
        {"WalkerWest", "Walk", true}, {"WalkerEast", "Walk", true}, {"Crossing", "Walk", true},
        {"Jogger", "Run", true},      {"ChatNorth", "Chat", false}, {"ChatSouth", "Chat", false},
        {"OnBench", "Sit", false},    {"Stroller", "Walk", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = life->transform()->Find(c.name);
        ASSERT_TRUE(t);
        GameObject* go = t->gameObject();
        EXPECT_EQ(go->layer, CiviliansController::kLayer);
        EXPECT_TRUE(TrafficController::StopsTraffic(go->GetComponent<Collider>()));
        EXPECT_TRUE(go->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().IsName(c.state))
            << go->GetComponent<Animator>()->GetCurrentAnimatorStateInfo().name;
        Vector3 before = t->position();
        Frames(30);
        EXPECT_EQ(Vector3::Distance(before, t->position()) > 0.2f, c.walks);
    }
}
