// Locomotion in a small physics world: falling damage from the take-off height, the
// stamina budget, stance delays and ceilings, anti-bunny-hop, drowning, and sprinting
// out of the sights.
#include "PlayerFixture.h"

using namespace eng;

namespace {

class LocomotionTest : public PlayerTest {
protected:
    // Keeps the button down across frames until Release, unlike Tap, which lets go after one
    // frame.
    void Hold(const char* name) { VirtualInput::SetButtonDown(name); }
    void Release(const char* name) { VirtualInput::SetButtonUp(name); }
    bool Rising() const { return body->velocity().y > 1.0f; }
};

// The rows fit two points per unit fallen, 6 giving 12 and 10 giving 20, with nothing charged at
// 5.5.
TEST_F(LocomotionTest, FallingHurtsByTheHeightBelowTheTakeOff) {
    struct Case {
        float ledge, damage;
    };
    for (const Case& c : {Case{5.5f, 0}, Case{6, 12}, Case{10, 20}}) {
        SCOPED_TRACE(c.ledge);
        // Clears the previous row's world; MakePlayer then renews the fixture's pointers, which
        // must not be used in between.
        Runtime::Reset();
        // A ledge ending at z = 1; the player stands on it and walks off.
        Block("Ledge", {0, c.ledge / 2, -5}, {4, c.ledge, 12});
        MakePlayer({0, c.ledge, -1});
        Seconds(0.5f);
        Hold("Forward");
        // Grounded is also true on the ledge, so the height is tested too: the centre is 1 above
        // the feet, hence below 1.5 only on the floor. The 300 frames bound a failed fall.
        for (int i = 0; i < 300 && !(walker->grounded && player->transform()->position().y < 1.5f); ++i) Frames(1);
        Release("Forward");
        Seconds(0.3f);
        EXPECT_NEAR(500.0f - Health(), c.damage, 0.01f) << "fell " << walker->fallingDistance;
    }
    // A jump lands where it took off: no damage, however high the top.
    Runtime::Reset();
    MakePlayer();
    walker->jumpSpeed = 40;  // an apex far above the threshold
    walker->verticalSpeedLimit = 40;
    Seconds(0.5f);
    Tap("Jump");
    float top = 0;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        top = std::max(top, player->transform()->position().y);
    }
    // A centre above 10 means the feet rose about 9 units, a drop that would hurt if it were
    // measured from the top.
    EXPECT_GT(top, 10.0f);
    EXPECT_FLOAT_EQ(Health(), 500.0f);
}

TEST_F(LocomotionTest, StaminaRunsOutAfterFiveSecondsAndComesBackThreeSecondsLater) {
    MakePlayer();
    Seconds(0.3f);
    Hold("Forward");
    Hold("Sprint");
    double start = Time::time();
    Seconds(0.2f);
    ASSERT_TRUE(walker->canRun);
    while (walker->canRun && Time::time() - start < 10) Frames(1);
    // The loop gives up at 10 s, so endless stamina fails here instead of hanging.
    EXPECT_NEAR(Time::time() - start, 5.0, 0.1);
    Release("Sprint");
    Seconds(1);
    Tap("Sprint");
    EXPECT_FALSE(walker->canRun) << "no sprint while catching breath";
    Seconds(2.2f);
    EXPECT_FLOAT_EQ(walker->staminaForSprintAmt, walker->staminaForSprint);
    Hold("Sprint");
    Seconds(0.2f);
    EXPECT_TRUE(walker->canRun);
}

TEST_F(LocomotionTest, CrouchWaitsForItsDelayAndALowCeilingKeepsTheCrouch) {
    MakePlayer();
    Seconds(0.5f);
    Tap("Crouch");
    ASSERT_TRUE(walker->crouched);
    Seconds(0.3f);
    Tap("Crouch");
    EXPECT_TRUE(walker->crouched) << "within 0.57 s of the last change";
    // The accepted tap comes about 0.75 s after the crouch but under 0.57 s after the refused one,
    // so a refusal does not restart the delay.
    Seconds(0.4f);
    Tap("Crouch");
    EXPECT_FALSE(walker->crouched);

    Seconds(0.7f);
    Tap("Crouch");
    ASSERT_TRUE(walker->crouched);
    // The underside is at 1.6. It is added once the player is crouched, and the next wait outlasts
    // the delay, leaving the ceiling as the only reason to refuse.
    Block("Ceiling", {0, 1.6f + 0.25f, 0}, {4, 0.5f, 4});
    Seconds(0.7f);
    Tap("Crouch");
    EXPECT_TRUE(walker->crouched) << "no room to stand";
}

TEST_F(LocomotionTest, AJumpRightAfterLandingIsRefused) {
    MakePlayer();
    Seconds(0.5f);
    Tap("Jump");
    ASSERT_TRUE(walker->jumping);
    while (walker->jumping) Frames(1);
    // Pressed as soon as the jump ends, well inside the 0.35 s.
    Tap("Jump");
    Frames(2);
    EXPECT_FALSE(Rising()) << "within 0.35 s of landing";
    Seconds(0.4f);
    Tap("Jump");
    Frames(2);
    EXPECT_TRUE(Rising());
}

TEST_F(LocomotionTest, UnderWaterDrowningStartsAtTenAndHurtsFromFifteen) {
    MakePlayer();
    Seconds(0.3f);
    // Standing in for a water zone: the head is under.
    walker->holdingBreath = walker->belowWater = walker->inWater = true;
    double start = Time::time();
    // Takes times counted from the start rather than from the last call, so frame rounding does
    // not add up over the 17 seconds.
    auto until = [&](double t) {
        while (Time::time() - start < t) Frames(1);
    };
    until(9.9);
    EXPECT_FALSE(walker->drowning);
    until(10.1);
    EXPECT_TRUE(walker->drowning);
    until(14.95);
    EXPECT_FLOAT_EQ(Health(), 500.0f);
    until(15.05);
    EXPECT_FLOAT_EQ(Health(), 493.0f);
    // Each hit costs 7, and the second must fall between 16.7 s and 16.85 s.
    until(16.7);
    EXPECT_FLOAT_EQ(Health(), 493.0f);
    until(16.85);
    EXPECT_FLOAT_EQ(Health(), 486.0f);
    walker->holdingBreath = walker->belowWater = walker->inWater = false;
    Frames(2);
    EXPECT_FALSE(walker->drowning) << "surfacing ends it";
}

TEST_F(LocomotionTest, SprintingLowersTheSights) {
    MakePlayer();
    Seconds(0.3f);
    // Raised directly, without a zoom button, so only the sprint can explain the sights coming
    // down.
    vitals->zoomed = true;
    Hold("Forward");
    Hold("Sprint");
    Seconds(0.3f);
    EXPECT_TRUE(walker->canRun);
    EXPECT_FALSE(vitals->zoomed);
}

}  // namespace
