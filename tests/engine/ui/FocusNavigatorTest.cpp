// Menus without a pointer: the focus moves between the buttons a tap could reach, keys and
// the gamepad press them, and a cover or a switch-off moves or hides the focus.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "UIFixture.h"
#include "engine/input/DeviceInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace {

// A 3 x 2 grid of buttons around the screen's centre (top row A B C, bottom row D E F),
// with the navigator and its frame on the canvas.
class FocusNavigatorTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        nav = canvas->gameObject()->AddComponent<FocusNavigator>();
        nav->frame = MakeRect("Frame", canvas->transform(), {0, 0}, {1, 1})->GetComponent<RectTransform>();
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) {
            Vector2 at{440.0f + 200.0f * static_cast<float>(i % 3), i < 3 ? 460.0f : 260.0f};
            GameObject* go = MakeRect(names[i], canvas->transform(), at, {160, 80});
            go->AddComponent<UIImage>();
            auto* b = go->AddComponent<Button>();
            b->onClick.AddListener([this, n = std::string(names[i])] { ++clicks[n]; });
            buttons[names[i]] = b;
        }
        nav->onCancel = [this] { ++cancels; };
        Frames(1);
    }
    std::string Focused() const { return nav->focused() ? nav->focused()->gameObject()->name : "-"; }
    // Down for a frame, then up for a frame.
    void Key(const char* name) {
        Input::SimulateKeyPress(name);
        Frames(2);
    }
    void Pad(const char* name, bool down) {
        InputEvent e;
        e.type = InputEventType::ControllerButton;
        e.name = name;
        e.pressed = down;
        e.value = down ? 1.0f : 0.0f;
        DeviceInput::HandleEvent(e);
        Frames(1);
    }
    void Stick(float x, float y) {
        for (auto [axis, v] : {std::pair{"leftx", x}, std::pair{"lefty", y}}) {
            InputEvent e;
            e.type = InputEventType::ControllerAxis;
            e.name = axis;
            e.value = v;
            DeviceInput::HandleEvent(e);
        }
        Frames(1);
    }

    Canvas* canvas = nullptr;
    FocusNavigator* nav = nullptr;
    std::map<std::string, Button*> buttons;
    std::map<std::string, int> clicks;
    int cancels = 0;
};

TEST_F(FocusNavigatorTest, KeysMoveTheFocusAndPressIt) {
    EXPECT_EQ(Focused(), "-");
    EXPECT_FALSE(nav->frame->gameObject()->activeSelf()) << "no frame before the first key";
    Key("return");
    EXPECT_EQ(Focused(), "B") << "the first key shows the focus nearest the centre";
    EXPECT_TRUE(clicks.empty()) << "and presses nothing";
    EXPECT_TRUE(nav->frame->gameObject()->activeSelf());
    Rect frame = nav->frame->screenRect(), b = buttons["B"]->GetComponent<RectTransform>()->screenRect();
    EXPECT_LT(frame.xMin(), b.xMin());
    EXPECT_GT(frame.xMax(), b.xMax());
    EXPECT_LT(frame.yMin(), b.yMin());

    // Each step from where the last one ended.
    struct Step { const char* key; const char* focus; };
    for (Step s : {Step{"right", "C"}, Step{"right", "C"}, Step{"down", "F"}, Step{"left", "E"}, Step{"left", "D"},
                   Step{"up", "A"}, Step{"tab", "B"}, Step{"tab", "C"}, Step{"tab", "D"}}) {
        Key(s.key);
        EXPECT_EQ(Focused(), s.focus) << s.key;
    }
    Input::SimulateKeyDown("left shift");
    Key("tab");
    Input::SimulateKeyUp("left shift");
    EXPECT_EQ(Focused(), "C") << "Shift+Tab goes back";
    nav->Focus(buttons["F"]);
    Key("tab");
    EXPECT_EQ(Focused(), "A") << "Tab wraps";

    Key("return");
    Key("space");
    EXPECT_EQ(clicks["A"], 2);
    Key("escape");
    Key("backspace");
    EXPECT_EQ(cancels, 2);
}

TEST_F(FocusNavigatorTest, GamepadAndHeldDirections) {
    Pad("dpdown", true);
    Pad("dpdown", false);
    EXPECT_EQ(Focused(), "B");
    Pad("dpdown", true);
    Pad("dpdown", false);
    EXPECT_EQ(Focused(), "E");
    Stick(-0.9f, 0.0f);
    EXPECT_EQ(Focused(), "D");
    Stick(0.9f, 0.0f);
    EXPECT_EQ(Focused(), "E") << "a stick change of direction moves at once";
    Frames(static_cast<int>(FocusNavigator::kRepeatDelay * 60) - 2);
    EXPECT_EQ(Focused(), "E") << "holding waits before it repeats";
    Frames(4);
    EXPECT_EQ(Focused(), "F");
    Stick(0.2f, 0.0f);  // inside the dead zone: let go
    Pad("a", true);
    Pad("a", false);
    EXPECT_EQ(clicks["F"], 1);
    Pad("b", true);
    Pad("b", false);
    Pad("back", true);
    Pad("back", false);
    EXPECT_EQ(cancels, 2);
}

TEST_F(FocusNavigatorTest, OnlyReachableButtonsTakeTheFocus) {
    nav->Focus(buttons["C"]);
    buttons["B"]->interactable = false;
    buttons["A"]->gameObject()->SetActive(false);
    Frames(1);
    Key("left");
    EXPECT_EQ(Focused(), "E") << "past the switched-off B and the hidden A";
    Key("up");
    EXPECT_EQ(Focused(), "C");
    Key("right");
    EXPECT_EQ(Focused(), "C") << "nothing that way";
    Key("left");

    // Something opened over E and F: the focus goes to the nearest one still reachable.
    MakeRect("Popup", canvas->transform(), {740, 260}, {420, 120})->AddComponent<UIImage>();
    Frames(1);
    EXPECT_EQ(Focused(), "D");
    Key("down");
    EXPECT_EQ(Focused(), "D");

    // A click of the mouse hides the focus until the next key.
    Click({440, 260});
    EXPECT_EQ(Focused(), "-");
    EXPECT_EQ(clicks["D"], 1);
    EXPECT_FALSE(nav->frame->gameObject()->activeSelf());
}

TEST_F(FocusNavigatorTest, SwitchedOffItLeavesTheKeysAlone) {
    Key("down");
    ASSERT_EQ(Focused(), "B");
    bool on = false;
    nav->enabledWhen = [&on] { return on; };
    Frames(1);
    EXPECT_EQ(Focused(), "-");
    Key("down");
    Key("return");
    Key("escape");
    EXPECT_EQ(Focused(), "-");
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(cancels, 0);
    on = true;
    Key("down");
    EXPECT_EQ(Focused(), "B");
}

}  // namespace
