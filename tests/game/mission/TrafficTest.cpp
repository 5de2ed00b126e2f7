#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/WaypointFollower.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MapMarker.h"
#include "game/mission/LevelController.h"
#include "game/mission/TrafficController.h"
#include "game/state/Constants.h"
#include "tests/game/mission/MissionWorld.h"

using namespace eng;

namespace {
// A car driving north along x = 0 from z = 0 at 5 m/s, its trigger volume 3 m ahead.
class TrafficTest : public MissionWorld {
protected:
    void TearDown() override {
        MissionWorld::TearDown();
        Constants::level = 7;
    }

    TrafficController* Car(bool gang = false, bool sensor = true) {
        GameObject* car = Thing("Car", gang ? "car" : "Taxi", {0, 0.8f, 0});
        if (sensor) {
            GameObject* ahead = Volume("Ahead", {0, 0.8f, 3}, {2, 1.4f, 3});
            ahead->transform()->SetParent(car->transform());
        }
        route = car->AddComponent<WaypointFollower>();
        route->points = {{0, 0.8f, 0}, {0, 0.8f, 400}};
        route->speed = 5;
        route->loop = false;
        auto* traffic = car->AddComponent<TrafficController>();
        traffic->isGangCar = gang;
        return traffic;
    }
    float CarZ() const { return route->transform()->position().z; }
    // Did the car move over the next half second?
    bool Drives() {
        float z = CarZ();
        Seconds(0.5);
        return CarZ() > z + 1.0f;
    }

    WaypointFollower* route = nullptr;
};
}  // namespace

// Taxis, cars, pedestrians and the player stop a car; other things and other cars'
// volumes do not.
TEST_F(TrafficTest, WhatStopsACar) {
    struct Case {
        const char* tag;
        bool trigger;
        bool stops;
    } cases[] = {
        {"Taxi", false, true}, {"car", false, true}, {"passenger", false, true}, {"Player", false, true},
        {"Untagged", false, false}, {"Flesh", false, false},
        {"car", true, false},  // another car's volume reaching ahead of it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " volume" : ""));
        SetUp();
        TrafficController* car = Car();
        GameObject* other = Thing("Other", c.tag, {0, 0.9f, 9});
        if (c.trigger) other->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Seconds(1.6);  // the volume reaches it after about a second
        EXPECT_EQ(!Drives(), c.stops);
        EXPECT_EQ(car->ismoving, !c.stops);
        if (c.stops) EXPECT_TRUE(Log::Contains("Other")) << "the car says what stopped it";
        TearDown();
    }
}

// A car held by two pedestrians waits until the second has left as well, then drives on.
TEST_F(TrafficTest, ACarHeldByTwoPedestriansWaitsForBoth) {
    TrafficController* car = Car();
    GameObject* first = Thing("First", "passenger", {0.5f, 0.9f, 3});
    GameObject* second = Thing("Second", "passenger", {-0.5f, 0.9f, 3.5f});
    Seconds(0.3);
    EXPECT_FALSE(car->ismoving);
    EXPECT_EQ(car->blockers(), 2);
    EXPECT_FALSE(Drives());
    first->transform()->SetPosition({8, 0.9f, 3});
    Frames(3);
    EXPECT_EQ(car->blockers(), 1);
    EXPECT_FALSE(car->ismoving);
    EXPECT_FALSE(Drives()) << "the second one still stands in front";
    second->SetActive(false);  // leaving by vanishing counts too
    Frames(3);
    EXPECT_TRUE(car->ismoving);
    EXPECT_TRUE(Drives());
}

// The player walking in front stops a car; stepping away lets it drive on.
TEST_F(TrafficTest, ThePlayerInFrontStopsACarUntilSteppingAway) {
    TrafficController* car = Car();
    MakePlayer({0, 1, 20});
    Seconds(1.0);
    EXPECT_TRUE(Drives());
    MovePlayer({0, 1, CarZ() + 3});
    Frames(3);
    EXPECT_FALSE(Drives());
    EXPECT_FALSE(car->ismoving);
    MovePlayer({6, 1, CarZ() + 3});
    Frames(3);
    EXPECT_TRUE(Drives());
}

namespace {
// A mission of `targets` targets of one enemy each, with the gang car 10 m short of its spot.
class GangCarTest : public TrafficTest {
protected:
    void Mission(int targets) {
        Constants::level = 0;
        GameObject* lcGo = GameObject::Create("LevelController");
        lcGo->SetActive(false);
        lc = lcGo->AddComponent<LevelController>();
        GameObject* root = GameObject::Create("Level1");
        root->SetActive(false);
        for (int t = 0; t < targets; ++t) {
            GameObject* target = GameObject::Create("Target" + std::to_string(t + 1));
            target->SetActive(false);
            target->transform()->SetParent(root->transform());
            GameObject::Create("Enemy")->transform()->SetParent(target->transform());
        }
        lc->levels.emplace_back(root);
        lc->hostagesLevelwise.emplace_back(GameObject::Create("Hostages"));
        lcGo->SetActive(true);
        gang = Car(true, false);
        marker = gang->gameObject()->AddComponent<MapMarker>();
        GameObject* spot = Volume("Spot", {0, 1, 12}, {6, 3, 2});
        spot->tag = "GangsSpot";
        Frames(1);
    }
    LevelController* lc = nullptr;
    TrafficController* gang = nullptr;
    MapMarker* marker = nullptr;
};
}  // namespace

// Reaching the spot after the last target was activated completes the mission; before, it
// activates the next target. Either way the car leaves the maps and drives on.
TEST_F(GangCarTest, ReachingTheSpotAdvancesTheMission) {
    struct Case {
        int targets;
        int activeAfter;
        bool complete;
    } cases[] = {{1, 1, true}, {2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targets);
        SetUp();
        Mission(c.targets);
        EXPECT_EQ(Constants::activeCounter, 1);
        Seconds(4.0);  // through the spot, and the 1.5 s to the outcome
        EXPECT_TRUE(Log::Contains("gang car"));
        EXPECT_EQ(Constants::activeCounter, c.activeAfter);
        EXPECT_FALSE(marker->enabled());
        EXPECT_FALSE(gang->ismoving);
        EXPECT_GT(CarZ(), 14.0f) << "it drives on";
        EXPECT_EQ(Prefs::GetInt(Constants::totalCoins), c.complete ? 3000 : 0);
        EXPECT_EQ(Open("WinPanel"), c.complete);
        TearDown();
    }
}

// Pedestrians do not stop a gang car.
TEST_F(GangCarTest, PedestriansDoNotStopAGangCar) {
    Mission(2);
    Thing("Walker", "passenger", {0, 0.9f, 4});
    EXPECT_TRUE(Drives());
}
