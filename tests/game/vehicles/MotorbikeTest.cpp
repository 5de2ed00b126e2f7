// The motorbike on a long flat road, driven by setting its controls directly: the real
// prefab (the first police bike), stepped at 60 frames per second with the physics at 50.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/Motorbike.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

class MotorbikeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The road in 50 m slabs, as a street is built (rays lose precision on one huge box).
        for (int i = 0; i < 52; ++i) Block("Road", {0, -0.5f, -75.0f + 50.0f * i}, {120, 1, 50});
        MakeBike();
    }

    // A fresh bike standing at the start of the road.
    void MakeBike() {
        if (bikes) Destroy(bikes);
        bikes = Instantiate(Resources::Load("Vehicles/PoliceBikes"));
        ASSERT_NE(bikes, nullptr);
        GameObject* go = bikes->transform()->Find("PoliceBike1")->gameObject();
        go->transform()->SetPosition({0, 0.05f, 0});
        go->SetActive(true);
        bike = go->GetComponent<Motorbike>();
        ASSERT_NE(bike, nullptr);
        bike->Mount(nullptr);  // ridden by the test, which sets the controls
        bike->readRiderInput = false;
        body = go->GetComponent<Rigidbody>();
        Seconds(1.0f);  // settles on its springs
    }

    static GameObject* Block(const char* name, Vector3 centre, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(centre);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    static void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    float Upright() const { return Vector3::Dot(bike->transform()->up(), Vector3::up()); }
    float Heading() const {
        Vector3 f = bike->transform()->forward();
        return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
    }
    // Runs for `s` seconds, noting each gear the bike changes into.
    std::vector<int> GearsOver(float s) {
        std::vector<int> seen{bike->gear};
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) {
            Frames(1);
            if (bike->gear != seen.back()) seen.push_back(bike->gear);
        }
        return seen;
    }

    GameObject* bikes = nullptr;
    Motorbike* bike = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(MotorbikeTest, StandsAtRestWithoutTippingOver) {
    Vector3 start = bike->transform()->position();
    // A sideways shove at rest is caught too (the rider's feet).
    body->AddTorque(bike->transform()->forward() * 1.0f, ForceMode::VelocityChange);
    Seconds(6.0f);
    EXPECT_GT(Upright(), 0.995f);
    EXPECT_FALSE(bike->crashed);
    EXPECT_LT(Vector3::Distance(bike->transform()->position(), start), 0.1f);
    EXPECT_TRUE(bike->frontGrounded && bike->rearGrounded);
    EXPECT_EQ(bike->gear, 1);
    EXPECT_FLOAT_EQ(bike->engineRpm, bike->idleRpm);
}

TEST_F(MotorbikeTest, FullThrottleShiftsUpThroughTheGearsToTheTopSpeedAndBrakingShiftsDown) {
    bike->throttle = 1.0f;
    std::vector<int> up = GearsOver(30.0f);
    EXPECT_EQ(up, (std::vector<int>{1, 2, 3, 4, 5}));
    float top = bike->TopSpeed();
    EXPECT_NEAR(top * 3.6f, 137.0f, 3.0f) << "the limiter in fifth";
    EXPECT_NEAR(bike->speed, top, top * 0.03f);
    float fastest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        fastest = std::max(fastest, bike->speed);
    }
    EXPECT_LT(fastest, top * 1.02f) << "the limiter holds the top speed";
    EXPECT_GT(Upright(), 0.99f);
    EXPECT_NEAR(bike->transform()->position().x, 0.0f, 0.5f) << "straight down the road";

    bike->throttle = 0.0f;
    bike->brake = 1.0f;
    std::vector<int> down = GearsOver(8.0f);
    EXPECT_EQ(down, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_LT(std::fabs(bike->speed), 0.05f);
    EXPECT_FALSE(bike->crashed);
}

TEST_F(MotorbikeTest, SteeringTurnsAndLeansIntoTheTurn) {
    bike->throttle = 0.6f;
    Seconds(3.0f);
    bike->throttle = 0.3f;
    float before = Heading();
    for (float dir : {1.0f, -1.0f}) {
        bike->steer = 0.5f * dir;
        Seconds(1.5f);
        EXPECT_GT(bike->lean * dir, 8.0f) << "leans to the side it turns to";
        EXPECT_LT(std::fabs(bike->lean), bike->maxLean + 2.0f);
        float turned = std::remainder(Heading() - before, 360.0f);
        EXPECT_GT(turned * dir, 20.0f);
        before = Heading();
        bike->steer = 0.0f;
        Seconds(2.0f);
        EXPECT_LT(std::fabs(bike->lean), 4.0f) << "upright again on a straight line";
        before = Heading();
    }
    EXPECT_FALSE(bike->crashed);
}

TEST_F(MotorbikeTest, StrongThrottleAtLowSpeedLiftsTheFrontWheel) {
    bike->throttle = 1.0f;
    Seconds(0.6f);
    EXPECT_TRUE(bike->wheelie);
    EXPECT_FALSE(bike->frontGrounded);
    float pitch = std::asin(bike->transform()->forward().y) * Mathf::Rad2Deg;
    EXPECT_GT(pitch, 12.0f);
    EXPECT_LT(pitch, bike->wheelieAngle + 8.0f);
    bike->throttle = 0.5f;  // easing off puts it down
    Seconds(1.5f);
    EXPECT_FALSE(bike->wheelie);
    EXPECT_TRUE(bike->frontGrounded);
    EXPECT_FALSE(bike->crashed);

    // Half throttle from a standstill keeps both wheels down.
    bike->throttle = 0.0f;
    bike->brake = 1.0f;
    Seconds(3.0f);
    bike->brake = 0.0f;
    bike->throttle = 0.6f;
    bool lifted = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        lifted = lifted || bike->wheelie;
    }
    EXPECT_FALSE(lifted);
}

// Into a wall at different speeds: a hard hit crashes it and leaves it lying on its side;
// a slow nudge does not.
TEST_F(MotorbikeTest, AHardWallHitCrashesItAndItComesToLie) {
    struct Case {
        float throttle;
        float wallAhead;
        bool crashes;
    };
    for (Case c : {Case{1.0f, 45.0f, true}, Case{0.15f, 3.0f, false}}) {
        SCOPED_TRACE(c.throttle);
        MakeBike();
        GameObject* wall = Block("Wall", {0, 2, bike->transform()->position().z + c.wallAhead}, {20, 4, 1});
        bike->throttle = c.throttle;
        float impact = 0.0f;
        for (int i = 0; i < 600 && !bike->crashed; ++i) {
            impact = bike->speed;
            Frames(1);
        }
        bike->throttle = 0.0f;
        Seconds(5.0f);
        EXPECT_EQ(bike->crashed, c.crashes) << "at " << impact << " m/s";
        if (c.crashes) {
            EXPECT_GT(impact, bike->crashImpactSpeed);
            EXPECT_LT(Upright(), 0.5f) << "lying on its side";
            EXPECT_LT(body->velocity().magnitude(), 0.5f);
            EXPECT_TRUE(Log::Contains("Motorbike: crashed"));
        } else {
            EXPECT_LT(impact, bike->crashImpactSpeed);
            EXPECT_GT(Upright(), 0.99f);
            EXPECT_LT(bike->transform()->position().z, wall->transform()->position().z) << "held by the wall";
        }
        Destroy(wall);
    }
}

TEST_F(MotorbikeTest, TippingPastTheLimitIsACrash) {
    bike->throttle = 0.0f;
    body->SetRotation(Quaternion::AngleAxis(75.0f, bike->transform()->forward()) * body->rotation());
    Seconds(0.1f);
    EXPECT_TRUE(bike->crashed);
    Seconds(3.0f);
    EXPECT_LT(Upright(), 0.5f);
}

TEST_F(MotorbikeTest, EngineSpeedAndTorqueFollowTheGear) {
    EXPECT_FLOAT_EQ(bike->RpmAt(0.0f, 1), bike->idleRpm);
    // Wheel turns per minute times the overall ratio.
    float rpm = bike->RpmAt(10.0f, 2);
    EXPECT_NEAR(rpm, 10.0f / (2 * Mathf::PI * bike->wheelRadius) * 60.0f * 2.1f * 8.0f, 1.0f);
    EXPECT_GT(bike->RpmAt(10.0f, 1), bike->RpmAt(10.0f, 5));
    EXPECT_FLOAT_EQ(bike->TorqueAt(3000.0f), bike->peakTorque);
    EXPECT_FLOAT_EQ(bike->TorqueAt(bike->redlineRpm), bike->peakTorque * 0.75f);
    // A shift lands inside the band, never straight into the next shift.
    for (size_t g = 1; g < bike->gearRatios.size(); ++g) {
        float ratio = bike->gearRatios[g - 1] / bike->gearRatios[g];
        EXPECT_LT(bike->upshiftRpm / ratio, bike->upshiftRpm);
        EXPECT_GT(bike->upshiftRpm / ratio, bike->downshiftRpm);
        EXPECT_LT(bike->downshiftRpm * ratio, bike->upshiftRpm);
    }
}

}  // namespace
