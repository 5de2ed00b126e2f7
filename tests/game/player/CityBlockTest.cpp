// The shipped city block with the shipped player rig: a kerb and the steps can be walked
// up, the ramp leads onto the dock, the ladder reaches the garage roof, a step off the
// roof costs 12 points, the pool drowns, and the first-aid kit heals.
#include "PlayerFixture.h"

#include "game/Game.h"

using namespace eng;

namespace {

class CityBlockTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        RegisterGame(GameHost::None);
        ASSERT_TRUE(Instantiate(Resources::Load("World/CityBlock")));
        ASSERT_TRUE(Instantiate(Resources::Load("Player/PlayerRig")));
        Frames(2);
        player = GameObject::Find("Player");
        ASSERT_TRUE(player);
        vitals = player->GetComponent<FPSPlayer>();
        walker = player->GetComponent<FPSRigidBodyWalker>();
        body = player->GetComponent<Rigidbody>();
        look = GameObject::Find("Main Camera")->GetComponent<SmoothMouseLook>();
        Seconds(1);
    }
    void Place(Vector3 centre, float yaw) {
        body->SetPosition(centre);
        body->SetVelocity({});
        player->transform()->SetPosition(centre);
        look->rotationX = yaw;
        look->playerMovedTime = static_cast<float>(Time::time());
        Seconds(0.5f);
    }
    // Walks with the direction buttons for a while; returns the highest point reached.
    float Walk(const char* button, float seconds) {
        VirtualInput::SetButtonDown(button);
        float top = -100;
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            top = std::max(top, player->transform()->position().y);
        }
        VirtualInput::SetButtonUp(button);
        Seconds(0.5f);
        return top;
    }
    Vector3 At() const { return player->transform()->position(); }
};

TEST_F(CityBlockTest, KerbStepsAndRampCanBeWalkedUp) {
    // West from the street over the kerb onto the pavement, then up the four steps.
    Place({-4, 1.0f, 16}, -90);
    Walk("Forward", 3.0f);
    EXPECT_NEAR(At().y - 1.0f, 0.85f, 0.05f) << "on the landing at the top of the steps";
    // North along the east pavement, up the ramp onto the dock.
    Place({9.5f, 1.15f, 22}, 0);
    Walk("Forward", 2.8f);
    EXPECT_NEAR(At().y - 1.0f, 1.2f, 0.1f) << "on the loading dock";
}

TEST_F(CityBlockTest, TheLadderReachesTheRoofAndAStepOffCostsTwelve) {
    Place({9.8f, 1.15f, 2}, 90);  // facing the ladder on the garage's street face
    Walk("Forward", 2.6f);
    EXPECT_GT(At().y, 7.1f) << "climbed onto the roof";
    EXPECT_GT(At().x, 11.5f);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 500.0f);
    Place({12, 7.2f, 5}, -90);  // back towards the street edge
    Walk("Forward", 2.0f);
    EXPECT_LT(At().y, 1.2f) << "down in the street";
    EXPECT_NEAR(vitals->hitPoints, 488.0f, 0.01f) << "6 units onto the pavement: 12 points";
}

TEST_F(CityBlockTest, ThePoolDrownsAndTheKitHeals) {
    Place({0, -2.4f, 52}, 0);  // on the pool floor
    Seconds(0.5f);
    EXPECT_TRUE(walker->inWater);
    EXPECT_TRUE(walker->holdingBreath);
    Seconds(15.2f);
    EXPECT_FLOAT_EQ(vitals->hitPoints, 493.0f);
    Place({6, 1.15f, 6}, 90);  // out, by the first-aid kit on the east pavement
    vitals->HealPlayer(-350, false);  // hurt well below the cap first
    float before = vitals->hitPoints;
    GameObject* kit = GameObject::Find("FirstAidKit");
    ASSERT_TRUE(kit);
    kit->SendMessage("PickUpItem", static_cast<GameObject*>(player));
    Frames(2);
    EXPECT_FLOAT_EQ(vitals->hitPoints, before + 25);
    EXPECT_FALSE(GameObject::Find("FirstAidKit"));
}

}  // namespace
