// Input state across frames: edges last one frame, scripted and window input agree,
// and the named inputs fold every device in.
#include <gtest/gtest.h>

#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/input/JoystickRegistry.h"
#include "engine/input/VirtualInput.h"
#include "tests/engine/core/CoreFixture.h"

using namespace eng;

namespace {

// Builds key and controller events by hand and feeds them in without a window. Fields a helper
// does not set keep the InputEvent defaults.
class InputTest : public CoreTest {
protected:
    static InputEvent Key(InputEventType type, std::string name) {
        InputEvent e;
        e.type = type;
        e.name = std::move(name);
        return e;
    }
    // Fills both the analogue value and the pressed flag, so one helper serves sticks, triggers
    // and buttons. The test is strict and one-sided: 0.9 counts as pressed, while 0.5, 0.11 and
    // -1.0 do not.
    static InputEvent Pad(InputEventType type, std::string name, float value) {
        InputEvent e;
        e.type = type;
        e.name = std::move(name);
        e.value = value;
        e.pressed = value > 0.5f;
        return e;
    }
};

// The three answers expected for a key in one frame; each row of a list of these stands for one
// more frame.
struct Edges {
    bool held, down, up;
};

TEST_F(InputTest, KeyEdgesLastOneFrameWhateverFeedsThem) {
    // Window events and scripted presses go through the same frame gate.
    DeviceInput::HandleEvent(Key(InputEventType::KeyDown, "w"));
    Input::SimulateKeyDown("space");
    // Both presses are only queued here. Input read between frames must stay as the last frame
    // left it, or code in the same frame could see two different answers.
    EXPECT_FALSE(Input::GetKey("w")) << "nothing changes between frames";
    // Row one is the frame that takes the press in, with held and down both true. Row two is the
    // next frame, where the key is still held but the down edge has gone.
    std::vector<Edges> expected = {{true, true, false}, {true, false, false}};
    for (const auto& e : expected) {
        Frames(1);
        for (const char* k : {"w", "space"}) {
            EXPECT_EQ(Input::GetKey(k), e.held) << k;
            EXPECT_EQ(Input::GetKeyDown(k), e.down) << k;
            EXPECT_EQ(Input::GetKeyUp(k), e.up) << k;
        }
    }
    DeviceInput::HandleEvent(Key(InputEventType::KeyUp, "w"));
    Input::SimulateKeyUp("space");
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("w") && Input::GetKeyUp("space"));
    // The key already reads as not held in the very frame that reports its up edge, so held and up
    // do not overlap here.
    EXPECT_FALSE(Input::GetKey("w") || Input::GetKey("space"));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp("w") || Input::GetKeyUp("space"));
    // Key repeats are not new presses; names are case-blind for callers.
    DeviceInput::HandleEvent(Key(InputEventType::KeyDown, "left shift"));
    // By now the edge of the first press has passed, so a down edge seen after the repeat could
    // only come from the repeat itself.
    Frames(2);
    InputEvent again = Key(InputEventType::KeyDown, "left shift");
    again.repeat = true;
    DeviceInput::HandleEvent(again);
    Frames(1);
    EXPECT_TRUE(Input::GetKey("Left Shift"));
    EXPECT_FALSE(Input::GetKeyDown("left shift"));
}

// Down and up both arrive before the frame runs. The held state ends up false, yet both edges must
// survive, otherwise a quick tap would be lost to code that asks for GetKeyDown.
TEST_F(InputTest, TapWithinOneFrameShowsBothEdges) {
    DeviceInput::HandleEvent(Key(InputEventType::KeyDown, "r"));
    DeviceInput::HandleEvent(Key(InputEventType::KeyUp, "r"));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("r"));
    EXPECT_TRUE(Input::GetKeyUp("r"));
    EXPECT_FALSE(Input::GetKey("r"));
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
}

// One call yields a whole press: the caller sends no release, and the up edge follows by itself a
// frame after the down edge. A real tap inside one frame differs, as it shows both edges together.
TEST_F(InputTest, SimulatedPressIsDownThenUp) {
    Input::SimulateKeyPress("escape");
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetButtonDown("Pause"));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("escape"));
    EXPECT_FALSE(Input::GetKey("escape"));

    // From inside a frame: down at once, up in the next frame.
    struct Presser : Component {
        Presser() { SetPhases(Phase::Update); }
        // sawDown keeps what Update read during the frame, since the test body can only look once
        // Frames has returned.
        bool pressed = false, sawDown = false;
        void Update() override {
            // Presses once only. Without this guard the second frame would press the key again
            // just when its up edge is checked.
            if (pressed) return;
            pressed = true;
            Input::SimulateKeyPress("e");
            sawDown = Input::GetKeyDown("e");
        }
    };
    auto* p = GameObject::Create("presser")->AddComponent<Presser>();
    Frames(1);
    EXPECT_TRUE(p->sawDown);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("e"));
}

TEST_F(InputTest, VirtualButtonsHaveEdgesAndAxesPersist) {
    VirtualInput::SetButtonDown("Fire");
    VirtualInput::SetAxis("Horizontal", 0.5f);
    Frames(1);
    EXPECT_TRUE(VirtualInput::GetButtonDown("Fire"));
    // Written through VirtualInput but read through Input, which shows that the on-screen button
    // is folded into the named one.
    EXPECT_TRUE(Input::GetButton("Fire"));
    Frames(1);
    EXPECT_FALSE(VirtualInput::GetButtonDown("Fire"));
    EXPECT_TRUE(VirtualInput::GetButton("Fire"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "the axis keeps the last value written";
    VirtualInput::SetButtonUp("Fire");
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Fire"));
    EXPECT_FALSE(Input::GetButton("Fire"));
    Frames(1);
    EXPECT_FALSE(Input::GetButtonUp("Fire"));
    // A name that was never set reads as released.
    EXPECT_FALSE(VirtualInput::GetButton("never pressed"));
}

TEST_F(InputTest, NamedButtonsFromEveryDevice) {
    struct Case {
        const char* button;
        InputEvent event;
    };
    InputEvent mouse;
    mouse.type = InputEventType::MouseButtonDown;
    mouse.button = 1;
    std::vector<Case> cases = {
        {"Fire", Pad(InputEventType::ControllerAxis, "righttrigger", 0.9f)},
        {"Zoom", mouse},
        {"Jump", Pad(InputEventType::ControllerButton, "a", 1)},
        {"Select Weapon 0", Key(InputEventType::KeyDown, "0")},
        {"Select Weapon 3", Key(InputEventType::KeyDown, "3")},
        {"Sprint", Key(InputEventType::KeyDown, "left shift")},
        {"Select Previous Weapon", Pad(InputEventType::ControllerButton, "leftshoulder", 1)},
    };
    for (const auto& c : cases) {
        // No case sends a release, so each starts from a reset; input still held from an earlier
        // case could otherwise make a later one pass.
        Runtime::Reset();
        DeviceInput::HandleEvent(c.event);
        Frames(1);
        // The edge and the held state must both appear in the first frame, also for the analogue
        // trigger, whose 0.9 has to act as a button press.
        EXPECT_TRUE(Input::GetButtonDown(c.button)) << c.button;
        EXPECT_TRUE(Input::GetButton(c.button)) << c.button;
    }
    // A wheel notch is a one-frame press of the next weapon (down) or the previous one (up).
    Runtime::Reset();
    InputEvent wheel;
    wheel.type = InputEventType::MouseWheel;
    wheel.dy = -1;
    DeviceInput::HandleEvent(wheel);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Select Next Weapon"));
    EXPECT_FALSE(Input::GetButton("Select Previous Weapon"));
    // The wheel sends no release event, so the up edge must come from the frame change alone.
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Select Next Weapon"));
}

TEST_F(InputTest, MoveAndLookAxes) {
    DeviceInput::HandleEvent(Key(InputEventType::KeyDown, "d"));
    DeviceInput::HandleEvent(Key(InputEventType::KeyDown, "s"));
    Frames(1);
    // Raw axes jump to the full value in the first frame, D giving +1 on X and S giving -1 on Y,
    // while GetAxis below is still on its way there.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Joystick Move Y"), -1.0f);
    float first = Input::GetAxis("Joystick Move X");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f) << "keyboard axes ease in";
    Frames(30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 1.0f);
    // An on-screen stick adds in, the sum stays within -1..1.
    VirtualInput::SetAxis("Joystick Move X", 0.7f);
    Frames(1);
    // The held key gives 1.0 and the stick 0.7; their sum of 1.7 is cut to 1.0.
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 1.0f);

    // Stick y is down-positive from the controller, up-positive in the game; small
    // deflections fall in the dead zone. Triggers have none: their first travel counts.
    Runtime::Reset();
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerAxis, "lefty", -1.0f));
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerAxis, "leftx", 0.1f));
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerAxis, "righttrigger", 0.11f));
    DeviceInput::HandleEvent(Pad(InputEventType::ControllerButton, "dpleft", 1));
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move Y"), 1.0f);
    // The 0.1 deflection reads as exactly zero. This also relies on the reset having dropped the
    // held D key and the 0.7 from the on-screen stick.
    EXPECT_FLOAT_EQ(Input::GetAxis("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Xbox R Trigger"), 0.11f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Xbox Dpad X"), -1.0f);

    // Mouse motion is this frame's delta, y up, gone the next frame.
    InputEvent move;
    move.type = InputEventType::MouseMove;
    move.x = 100;
    move.y = 20;
    move.dx = 30;
    move.dy = -10;
    DeviceInput::HandleEvent(move);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30 * DeviceInput::mouseSensitivity);
    // The window's dy of -10 turns into +10 before the sensitivity is applied, while dx keeps its
    // sign.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 10 * DeviceInput::mouseSensitivity);
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 720 - 20, 0})) << "window y-down becomes screen y-up";
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    InputEvent e;
    e.type = InputEventType::TouchDown;
    e.finger = 7;
    e.x = 10;
    e.y = 700;
    DeviceInput::HandleEvent(e);
    Frames(1);
    // GetTouch takes a position in the list of current touches, not a finger id: finger 7 is found
    // at index 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetTouch(0).pressedThisFrame);
    // With a screen 720 high, the window's y of 700 becomes 720 - 700 = 20.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    e.type = InputEventType::TouchMove;
    e.x = 15;
    DeviceInput::HandleEvent(e);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Only x changed, from 10 to 15, so the delta is (5, 0), measured from the touch's previous
    // position.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
    e.type = InputEventType::TouchUp;
    DeviceInput::HandleEvent(e);
    Frames(1);
    // A lifted finger stays listed for one frame so that its Ended phase can be read; the frame
    // after drops it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0) << "out of range reads as an empty touch";
}

TEST_F(InputTest, JoystickRegistrySmoothsTowardsRaw) {
    JoystickRegistry::SetRaw("Move", {1, -2});
    Frames(1);
    EXPECT_EQ(JoystickRegistry::GetRaw("Move"), (Vector2{1, -1})) << "axes clamp to -1..1";
    float x1 = JoystickRegistry::GetAxis("Move", "Horizontal");
    EXPECT_GT(x1, 0.0f);
    EXPECT_LT(x1, 1.0f);
    Frames(60);
    // "x" is accepted as another name for "Horizontal". Sixty frames are enough for the smoothed
    // value to reach the raw one.
    EXPECT_FLOAT_EQ(JoystickRegistry::GetAxis("Move", "x"), 1.0f);
    EXPECT_FLOAT_EQ(JoystickRegistry::GetAxisRaw("Move", "Vertical"), -1.0f);
    // With smoothing at 0 the value arrives in full in the first frame, where "Move" above was
    // still between 0 and 1.
    JoystickRegistry::SetSmoothing("Aim", 0);
    JoystickRegistry::SetRaw("Aim", {0.25f, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(JoystickRegistry::GetAxis("Aim", "Horizontal"), 0.25f);
    // A stick that was never written reads as centred.
    EXPECT_FLOAT_EQ(JoystickRegistry::GetAxis("nothing", "Horizontal"), 0.0f);
}

TEST_F(InputTest, ControlsTableListsTheBindings) {
    std::string t = DeviceInput::ControlsTable();
    // Rows are matched as exact text, so spacing and column order matter. The whole table is
    // printed when a row is not found.
    EXPECT_NE(t.find("| Fire | left mouse button | RT |"), std::string::npos) << t;
    EXPECT_NE(t.find("| Joystick Move X | A / D, Left / Right | left stick |"), std::string::npos) << t;
    EXPECT_NE(t.find("| Select Next Weapon | wheel down | RB |"), std::string::npos) << t;
    EXPECT_NE(t.find("| Select Weapon 0 | 0 |"), std::string::npos) << t;
    // An action without a keyboard binding keeps its empty cell, so the controller column stays in
    // place.
    EXPECT_NE(t.find("| Xbox Dpad X |  | D-pad left / D-pad right |"), std::string::npos) << t;
    // The motorbike's and the plain walker's names.
    EXPECT_NE(t.find("| Throttle | W, Up | RT |"), std::string::npos) << t;
    EXPECT_NE(t.find("| Steer Left | A, Left |  |"), std::string::npos) << t;
    EXPECT_NE(t.find("| Switch Rig | M | Guide |"), std::string::npos) << t;
    EXPECT_NE(t.find("| Vertical | S / W, Down / Up | left stick |"), std::string::npos) << t;
}

}  // namespace
