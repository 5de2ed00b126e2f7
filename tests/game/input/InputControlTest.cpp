// The input bridge: the direction buttons and stick, the dead zone, the look response at
// 60 frames per second, the triggers, the pad rule, the restarting guard and PickGun.
#include "PlayerFixture.h"

#include "engine/input/DeviceInput.h"
#include "engine/input/InputEvent.h"
#include "engine/input/JoystickRegistry.h"
#include "game/weapons/PlayerWeapons.h"

using namespace eng;

namespace {

// Adds a spawned player and a builder for pad events to the shared player fixture. Tests set
// virtual buttons, sticks or device events, step a frame and then read the sampled fields of the
// input component.
class InputControlTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakePlayer();
        // With no smoothing the stick reaches its raw value within one frame. Otherwise the
        // single-frame checks below would read a value still on its way.
        JoystickRegistry::SetSmoothing("Joystick Move", 0);
    }
    // Builds an event for buttons and axes alike. The pressed flag follows from the value: 1 gives
    // a press and 0 a release, while an axis at 0.1 already counts as pressed here, so a trigger's
    // own threshold has to come from the value.
    static InputEvent Pad(InputEventType type, const char* name, float value) {
        InputEvent e;
        e.type = type;
        e.name = name;
        e.value = value;
        e.pressed = value != 0;
        return e;
    }
};

TEST_F(InputControlTest, MoveButtonsAndStickCombineAndClamp) {
    struct Case {
        const char* name;
        std::vector<const char*> buttons;
        Vector2 stick;
        float moveXButton, moveYButton, moveX, moveY;
    };
    const Case cases[] = {
        {"left and right cancel, the stick still moves", {"Left", "Right"}, {1, 0}, 0, 0, 1, 0},
        {"forward button and forward stick clamp to 1", {"Forward"}, {0, 1}, 0, 1, 0, 1},
        {"back alone", {"Back"}, {0, 0}, 0, -1, 0, -1},
        {"forward and back cancel", {"Forward", "Back"}, {0, 0}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Buttons stay down until released, so without this "Left" and "Right" from the first case
        // would leak into the next ones.
        VirtualInput::ReleaseAll();
        for (const char* b : c.buttons) VirtualInput::SetButtonDown(b);
        JoystickRegistry::SetRaw("Joystick Move", c.stick);
        Frames(1);
        // The button fields hold the buttons alone, while moveX and moveY add the stick and then
        // clamp. In the second case button 1 plus stick 1 makes 2, which is cut to 1.
        EXPECT_FLOAT_EQ(input->moveXButton, c.moveXButton);
        EXPECT_FLOAT_EQ(input->moveYButton, c.moveYButton);
        EXPECT_FLOAT_EQ(input->moveX, c.moveX);
        EXPECT_FLOAT_EQ(input->moveY, c.moveY);
    }
}

TEST_F(InputControlTest, RadialDeadZoneAndLookResponse) {
    struct Case {
        float length, expected;
    };
    for (const Case& c : {Case{0.19f, 0.0f}, Case{0.6f, 0.5f}, Case{1.0f, 1.0f}}) {
        // (0.6, 0.8) has length 1, so scaling it gives a diagonal stick of exactly c.length. That
        // tells a radial dead zone from one applied to each axis: length 0.6 is (0.36, 0.48), and
        // (0.6 − 0.2) / 0.8 gives 0.5.
        JoystickRegistry::SetRaw("Joystick Move", {c.length * 0.6f, c.length * 0.8f});
        Frames(1);
        EXPECT_NEAR(Vector2(input->moveX, input->moveY).magnitude(), c.expected, 1e-5f) << "stick at " << c.length;
    }
    // The look stick at +0.5 for a frame at 60 fps: 0.5·0.5·(1/60)·60 = 0.25, then the
    // dead zone leaves (0.25 − 0.2) / 0.8.
    EXPECT_NEAR(InputControl::AccelerateInput(0.5f, 1.0f / 60.0f), 0.25f, 1e-6f);
    VirtualInput::SetAxis("Joystick Look X", 0.5f);
    Frames(30);  // the smoothed frame time settles at 1/60
    // The tolerance is wider than for the direct call above, because the frame time used here is
    // smoothed and only comes close to 1/60.
    EXPECT_NEAR(input->lookX, 0.0625f, 1e-3f);
    EXPECT_NEAR(input->lookY, 0.0f, 1e-6f);
}

TEST_F(InputControlTest, TriggersFireFromTheirFirstTravelAndThePadPressesOnce) {
    // The threshold is strict: 0.1 stays quiet and 0.11 fires. Holding and pressing are separate
    // signals, so a light pull can set fireHold without setting firePress.
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerAxis, "righttrigger", 0.1f));
    Frames(1);
    EXPECT_FALSE(input->fireHold) << "0.1 exactly does not fire";
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerAxis, "righttrigger", 0.11f));
    Frames(1);
    EXPECT_TRUE(input->fireHold) << "0.11 fires with the on-screen fire button up";
    EXPECT_FALSE(input->firePress) << "not past the trigger's button threshold";

    DeviceInput::HandleEvent(Pad(InputEventType::ControllerButton, "dpright", 1));
    Frames(1);
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_TRUE(input->xboxDpadRightPress);
    Frames(1);
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_FALSE(input->xboxDpadRightPress) << "pressed for one update only";
    // Both events arrive before the same step, so one update must see the right side let go and
    // the left side newly pressed.
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerButton, "dpright", 0));
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerButton, "dpleft", 1));
    Frames(1);
    EXPECT_FALSE(input->xboxDpadRightHold);
    EXPECT_TRUE(input->xboxDpadLeftPress);
}

TEST_F(InputControlTest, RestartingStopsFiringAndKeepsTheRest) {
    VirtualInput::SetButtonDown("Fire");
    VirtualInput::SetButtonDown("Forward");
    Frames(1);
    // Firing has to be on first, or the check for false after the restart flag would pass without
    // proving anything.
    ASSERT_TRUE(input->fireHold);
    vitals->restarting = true;
    // Forward is let go while restarting. moveY still reads 1, which shows that movement is not
    // sampled again in this state, whereas firing is actively cleared.
    VirtualInput::SetButtonUp("Forward");
    Frames(1);
    EXPECT_FALSE(input->fireHold);
    EXPECT_FLOAT_EQ(input->moveY, 1.0f) << "movement keeps its last sample";
}

TEST_F(InputControlTest, PickGunAsksForTheNextWeaponOnlyWithEmptyHands) {
    GameObject* holder = GameObject::Create("Weapon Holder");
    holder->transform()->SetParent(camera->transform(), false);
    auto* weapons = holder->AddComponent<PlayerWeapons>();
    // PickGun needs a way from the camera to the weapons, so the link is made before the first
    // call.
    camera->GetComponent<CameraControl>()->weaponObj = holder;
    weapons->currentWeapon = 1;
    // The count of running routines is the evidence: if PickGun started its timed wheel turn, this
    // number would grow.
    size_t routines = Runtime::Get().routineCount();
    input->PickGun();
    EXPECT_EQ(Runtime::Get().routineCount(), routines) << "a weapon in hand: nothing starts";
    EXPECT_FLOAT_EQ(VirtualInput::GetAxis("Mouse Scroll Wheel"), 0.0f);

    weapons->currentWeapon = 0;
    player->SendMessage("PickGun");  // as the HUD's weapon button does
    Frames(1);
    // With empty hands the pick imitates one notch of the mouse wheel, which the ordinary weapon
    // switching can read.
    EXPECT_FLOAT_EQ(input->mouseWheel, 1.0f);
    Seconds(0.35f);
    // The wheel has to return to 0 by itself within 0.35 s; left at 1 it would keep asking for the
    // next weapon.
    EXPECT_FLOAT_EQ(input->mouseWheel, 0.0f);
    EXPECT_TRUE(Log::Contains("here stop weapon"));
}

}  // namespace
