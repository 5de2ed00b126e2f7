// Widget behaviour: slider values, fill geometry, scrolling, toggles, on-screen sticks.
#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "engine/input/JoystickRegistry.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchLookArea.h"

using namespace eng;

namespace {

class WidgetTest : public UITest {
protected:
    // Steps a frame after each event, so successive phases of a finger are seen in separate frames
    // rather than together.
    static void Touch(int64_t finger, TouchPhase phase, Vector2 p) {
        Input::SimulateTouch(finger, phase, p);
        Frames(1);
    }
};

TEST_F(WidgetTest, SliderKeepsItsValueInRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    // With whole numbers 3.4 becomes 3 and 3.6 becomes 4. For the reversed range 10..0, setting 20
    // stops at 10, the larger end. NAN ends at the minimum 0; it needs its own handling, since
    // comparisons with NAN are false and a plain clamp can let it through.
    const Case cases[] = {
        {0, 1, false, 1.5f, 1},  {0, 1, false, -1, 0},   {0, 10, true, 3.4f, 3},
        {0, 10, true, 3.6f, 4},  {-5, 5, false, 2, 2},   {10, 0, false, 20, 10},  // reversed range
        {0, 1, false, NAN, 0},
    };
    Canvas* canvas = MakeCanvas();
    auto* s = MakeRect("Slider", canvas->transform(), {300, 300}, {200, 20})->AddComponent<Slider>();
    // One slider serves all cases, so the range passes through mixed states on the way: after the
    // -5..5 case the minimum becomes 10 while the maximum is still 5. The value set last must come
    // out right regardless.
    for (const auto& c : cases) {
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.set);
        EXPECT_FLOAT_EQ(s->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
    // Narrowing the range moves the value and says so; a set that changes nothing is quiet.
    s->SetMinValue(0);
    s->SetMaxValue(10);
    s->SetWholeNumbers(false);
    s->SetValue(8);
    std::vector<float> heard;
    // The listener is added after the value is set to 8, so it hears only what follows.
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // 8 no longer fits in 0..5, so the value drops to 5 and is announced once. The two calls after
    // this leave 5 as it is, so heard holds a single entry.
    s->SetMaxValue(5);
    s->SetValue(5);
    s->SetWholeNumbers(true);
    EXPECT_EQ(heard, (std::vector<float>{5}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1.0f);
}

TEST_F(WidgetTest, SliderFillFollowsValueAndPointer) {
    Canvas* canvas = MakeCanvas();
    GameObject* go = MakeRect("Slider", canvas->transform(), {300, 300}, {200, 20});
    go->AddComponent<UIImage>();
    auto* s = go->AddComponent<Slider>();
    // The fill has zero size of its own, so its screen size comes entirely from the anchors the
    // slider sets: a value of 0.25 over a width of 200 gives 50.
    GameObject* fill = MakeRect("Fill", go->transform(), {0, 0}, {0, 0});
    s->fillRect = dynamic_cast<RectTransform*>(fill->transform());
    s->SetValue(0.25f);
    EXPECT_EQ(s->fillRect->anchorMax(), (Vector2{0.25f, 1}));
    EXPECT_NEAR(s->fillRect->screenRect().width, 50, 1e-3f);
    // Press at three quarters (x 200..400), then drag past the end.
    Input::SimulateTouch(1, TouchPhase::Began, {350, 300});
    Frames(1);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4f);
    EXPECT_TRUE(s->isDragging());
    Touch(1, TouchPhase::Moved, {355, 300});
    // 900 is far beyond the right edge at 400. The finger that pressed the slider keeps control of
    // it outside the rect, and the value stops at 1.
    Touch(1, TouchPhase::Moved, {900, 300});
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    Touch(1, TouchPhase::Ended, {900, 300});
    EXPECT_FALSE(s->isDragging());
}

// Sums the signed area of a list of quads, four corners each, with the shoelace formula. The sign
// is kept on purpose: a quad wound clockwise subtracts, so wrong winding fails the area check just
// as a wrong shape does. A repeated corner adds nothing.
float Area(const std::vector<Vector2>& quads) {
    float a = 0;
    for (size_t q = 0; q + 3 < quads.size(); q += 4)
        for (int i = 0; i < 4; ++i) {
            Vector2 p = quads[q + i], n = quads[q + (i + 1) % 4];
            a += p.x * n.y - n.x * p.y;
        }
    return a * 0.5f;  // positive: counter-clockwise
}

// Origin and direction decide where the fill lies but must not change how much it covers: 0.3 of
// the 100x100 rect is 3000 whichever edge it starts from.
TEST_F(WidgetTest, FillAmountCoversThatShareOfTheRect) {
    struct Case {
        FillMethod method;
        float amount;
        int origin;
        bool clockwise;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0.3f, 0, true},  {FillMethod::Horizontal, 0.3f, 1, true},
        {FillMethod::Vertical, 0.25f, 1, true},   {FillMethod::Radial360, 0.125f, 0, true},
        {FillMethod::Radial360, 0.25f, 1, true},  {FillMethod::Radial360, 0.5f, 2, false},
        {FillMethod::Radial360, 0.625f, 3, true}, {FillMethod::Radial360, 0.875f, 0, false},
        {FillMethod::Radial360, 1.0f, 0, true},   {FillMethod::Radial360, 0.0f, 0, true},
    };
    // The rect is centred on (0, 0), so the sign of a corner's x tells which half it is in.
    const Rect r{-50, -50, 100, 100};
    std::vector<Vector2> quads;
    for (const auto& c : cases) {
        // The same vector is passed every time, so FillGeometry has to replace its contents;
        // appended quads would add to the area of the next case.
        UIImage::FillGeometry(r, c.method, c.amount, c.origin, c.clockwise, quads);
        EXPECT_NEAR(Area(quads), c.amount * 100 * 100, 1e-1f)
            << "method " << int(c.method) << " amount " << c.amount << " origin " << c.origin;
    }
    // Where the filled part sits.
    UIImage::FillGeometry(r, FillMethod::Horizontal, 0.3f, 1, true, quads);
    // Origin 1 fills from the right: 30 of the 100 units, from x = 50 back to x = 20.
    EXPECT_FLOAT_EQ(quads[0].x, 20) << "from the right edge";
    UIImage::FillGeometry(r, FillMethod::Radial360, 0.125f, 0, true, quads);
    for (Vector2 p : quads) EXPECT_LE(p.x, 1e-4f) << "an eighth clockwise from the bottom lies left of centre";
    UIImage::FillGeometry(r, FillMethod::Radial360, 0.125f, 0, false, quads);
    for (Vector2 p : quads) EXPECT_GE(p.x, -1e-4f) << "counter-clockwise goes right";
}

TEST_F(WidgetTest, ScrollRectNormalizedPositionWheelAndDrag) {
    Canvas* canvas = MakeCanvas();
    // The viewport covers x 540..740 and y 260..460.
    GameObject* view = MakeRect("List", canvas->transform(), {640, 360}, {200, 200});
    view->AddComponent<UIImage>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Without inertia the content does not coast on after the finger lifts, so positions can be
    // compared exactly.
    scroll->inertia = false;
    // 800 units of content in a 200 high viewport leave 600 to scroll, the divisor in the checks
    // below.
    GameObject* contentGo = MakeRect("Content", view->transform(), {0, 0}, {0, 800});
    auto* content = dynamic_cast<RectTransform*>(contentGo->transform());
    content->SetAnchors({0, 1}, {1, 1});  // full width, hanging from the top
    // With the pivot on the top edge, the zero offset from MakeRect lines the content's top up
    // with the viewport's top at 460.
    content->SetPivot({0.5f, 1});
    scroll->content = content;
    // The content's lower-left corner is at (540, -340), so the item's centre is at (640, 360),
    // the middle of the viewport while the list is at the top.
    GameObject* item = MakeRect("Item", contentGo->transform(), {100, 700}, {180, 50});
    item->AddComponent<UIImage>();
    int clicks = 0;
    item->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frames(1);

    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->screenRect().yMin(), 260, 1e-3f) << "bottom edges meet";
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Half of the 600 is 300, so the content's top sits 300 above the viewport's.
    EXPECT_NEAR(content->screenRect().yMax(), 460 + 300, 1e-3f);
    scroll->SetVerticalNormalizedPosition(1);

    // Wheel towards the user scrolls down by scrollSensitivity; nothing past the top.
    Input::SimulateMouseMove({640, 360});
    Input::SimulateMouseWheel(-1);
    Frames(1);
    // One wheel notch moves the content 40 of the 600 units.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 40.0f / 600.0f, 1e-4f);
    // Five notches up would be 200 units, but only 40 are left before the top, so the position
    // stops at 1.
    Input::SimulateMouseWheel(5);
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    // A finger that lands on the item and drags scrolls the list and clicks nothing.
    Vector2 itemCentre = dynamic_cast<RectTransform*>(item->transform())->screenRect().center();
    // The item has a button, so the press could become a click; the drag has to take it over. The
    // content follows the finger for the full 100 units from where it landed, with none lost to
    // recognising the drag.
    Touch(2, TouchPhase::Began, itemCentre);
    Touch(2, TouchPhase::Moved, itemCentre + Vector2{0, 60});
    Touch(2, TouchPhase::Moved, itemCentre + Vector2{0, 100});
    Touch(2, TouchPhase::Ended, itemCentre + Vector2{0, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 100.0f / 600.0f, 1e-4f);
    // Out of the viewport the item cannot be hit, though its rect is still there.
    scroll->SetVerticalNormalizedPosition(0);
    Frames(1);
    // Scrolled to the bottom, the item has moved up by 600 to y = 960, above the viewport's top at
    // 460.
    Vector2 hidden = dynamic_cast<RectTransform*>(item->transform())->screenRect().center();
    EXPECT_GT(hidden.y, 460);
    EXPECT_EQ(EventSystem::PointerAt(hidden), nullptr);
}

TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    Canvas* canvas = MakeCanvas();
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    Toggle* t[2];
    UIImage* check[2];
    for (int i = 0; i < 2; ++i) {
        // A covers x 150..250 and B x 450..550, so the clicks at (500, 300) below land on B.
        GameObject* go = MakeRect(i ? "B" : "A", canvas->transform(), {200.0f + 300 * i, 300}, {100, 100});
        go->AddComponent<UIImage>();
        t[i] = go->AddComponent<Toggle>();
        check[i] = MakeRect("Check", go->transform(), {50, 50}, {20, 20})->AddComponent<UIImage>();
        t[i]->graphic = check[i];
        t[i]->group = group;
        // The starting state is set silently: A on, B off.
        t[i]->SetIsOnWithoutNotify(i == 0);
    }
    std::vector<bool> heardA;
    t[0]->onValueChanged.AddListener([&](bool on) { heardA.push_back(on); });
    // Switching B on makes the group switch A off, and A's listener hears that once.
    Click({500, 300});
    EXPECT_TRUE(t[1]->isOn());
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_EQ(heardA, (std::vector<bool>{false}));
    // The check mark is hidden through its canvas alpha; the object itself is not switched off.
    EXPECT_EQ(check[0]->canvasAlpha(), 0.0f);
    EXPECT_EQ(check[1]->canvasAlpha(), 1.0f);
    // B is the only toggle on, so this click is refused until allowSwitchOff is set.
    Click({500, 300});
    EXPECT_TRUE(t[1]->isOn()) << "the group does not allow switching off";
    group->allowSwitchOff = true;
    Click({500, 300});
    EXPECT_FALSE(t[1]->isOn());
}

TEST_F(WidgetTest, JoystickWritesAxesAndRecentres) {
    Canvas* canvas = MakeCanvas();
    GameObject* area = MakeRect("Stick", canvas->transform(), {200, 200}, {200, 200});
    area->AddComponent<UIImage>();
    auto* stick = area->AddComponent<Joystick>();
    GameObject* knob = MakeRect("Knob", area->transform(), {0, 0}, {50, 50});
    auto* knobRt = dynamic_cast<RectTransform*>(knob->transform());
    // Anchored at the middle of the area, the knob's anchoredPosition is its offset from the
    // centre, with (0, 0) at rest.
    knobRt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    stick->knob = knobRt;
    // The area reaches 100 units from its centre at (200, 200), so 50 to the right reads 0.5. The
    // same value goes to VirtualInput and to the registry, under the names the stick has by
    // default, since the test sets none.
    Touch(5, TouchPhase::Began, {250, 200});
    EXPECT_NEAR(stick->value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.5f, 1e-4f);
    EXPECT_NEAR(JoystickRegistry::GetAxisRaw("Move", "Horizontal"), 0.5f, 1e-4f);
    // A second finger elsewhere does not steal the stick.
    Touch(6, TouchPhase::Began, {900, 500});
    // The finger is 250 above the centre, so the value stops at 1 and the knob at 100 units.
    Touch(5, TouchPhase::Moved, {200, 450});
    EXPECT_NEAR(stick->value().y, 1.0f, 1e-4f) << "clamped to the range";
    EXPECT_NEAR(knobRt->anchoredPosition().y, 100, 1e-3f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f) << "named axes read the stick";
    // Lifting far outside the area still resets value, knob and axes; otherwise the axis would
    // stay at 1 with no finger down.
    Touch(5, TouchPhase::Ended, {200, 450});
    EXPECT_EQ(stick->value(), (Vector2{0, 0}));
    EXPECT_EQ(knobRt->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(WidgetTest, TouchLookAreaGivesPerFrameMotion) {
    Canvas* canvas = MakeCanvas();
    GameObject* area = MakeRect("Look", canvas->transform(), {960, 360}, {640, 720});
    area->AddComponent<UIImage>();
    area->AddComponent<TouchLookArea>();
    // The first contact has no earlier position to compare with, so it gives no motion.
    Touch(1, TouchPhase::Began, {900, 300});
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    Touch(1, TouchPhase::Moved, {920, 290});
    // 20 pixels to the right give 2.0 and 10 down give -1.0, a tenth of a unit per pixel.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.0f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-4f);
    // The finger is still down but has not moved. The axis holds the motion of one frame, so it
    // falls back to 0 instead of repeating the last value.
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no motion, no look";
}

}  // namespace
