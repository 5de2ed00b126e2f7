// Camera look: the pitch clamp with recoil, the recoil hand-over near the limit, the
// pause freeze and the snap that skips smoothing.
#include "PlayerFixture.h"

using namespace eng;

namespace {

class LookTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlayer();
        Frames(30);  // the smoothed frame time settles
        // While restarting the bridge keeps its look fields as written here.
        vitals->restarting = true;
    }
    void Look(float x, float y) {
        input->lookX = x;
        input->lookY = y;
    }
};

TEST_F(LookTest, PitchStaysInsideTheLimitsLessTheRecoil) {
    struct Case {
        float recoilY, look, pitch;
    };
    // 10 × sensitivity 4 per frame drives the pitch into a limit within a few frames;
    // the recoil is small enough to stay pending.
    for (const Case& c : {Case{0, 10, 85}, Case{0, -10, -85}, Case{5, -10, -90}}) {
        SCOPED_TRACE(c.recoilY);
        look->rotationY = 0;
        look->recoilY = c.recoilY;
        Look(0, c.look);
        Frames(5);
        EXPECT_FLOAT_EQ(look->rotationY, c.pitch);
        EXPECT_LE(look->inputY, look->maximumY) << "the view with recoil never passes 85";
    }
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(370, -360, 360), 10.0f);
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(-370, -360, 360), -10.0f) << "the sign is kept";
}

TEST_F(LookTest, LargeRecoilNearTheTopIsFoldedInAtOnce) {
    look->rotationY = 0;
    look->recoilY = 2;
    Look(0, 84.0f / look->sensitivityAmt);  // a step of 84: 85 − 84 < 2
    Frames(1);
    EXPECT_FLOAT_EQ(look->recoilY, 0.0f);
    EXPECT_FLOAT_EQ(look->rotationY, 85.0f);
}

TEST_F(LookTest, PausedTheViewAndThePendingRecoilStay) {
    Look(0, 0);
    look->recoilY = 3;
    Frames(2);
    Quaternion before = camera->transform()->rotation();
    float pitch = look->rotationY;
    Time::SetTimeScale(0);
    Look(5, 5);
    Frames(10);
    EXPECT_EQ(camera->transform()->rotation(), before);
    EXPECT_FLOAT_EQ(look->rotationY, pitch);
    EXPECT_FLOAT_EQ(look->recoilY, 3.0f);
    Time::SetTimeScale(1);
}

TEST_F(LookTest, ASnapSkipsTheSmoothingForATenthOfASecond) {
    Look(0, 0);
    look->rotationX = 90;
    look->playerMovedTime = static_cast<float>(Time::time());
    Frames(1);
    EXPECT_NEAR(camera->transform()->eulerAngles().y, 90.0f, 0.01f);
    Seconds(0.2f);
    look->rotationX = 0;
    Frames(1);
    float yaw = camera->transform()->eulerAngles().y;
    EXPECT_GT(yaw, 1.0f) << "smoothed: part of the way in one frame";
    EXPECT_LT(yaw, 89.0f);
}

}  // namespace
