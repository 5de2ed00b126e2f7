// Pointer routing: the top-most widget takes the pointer, what is inactive, inert or
// see-through is passed over or swallowed, and a click needs press and release on it.
#include <gtest/gtest.h>

#include <functional>

#include "UIFixture.h"
#include "engine/render/UIBatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using namespace eng;

namespace {

// Places buttons on canvases, feeds simulated mouse and touch input through whole frames, and
// checks who was clicked, what was heard and what was drawn. A button made by the fixture counts
// its clicks through a listener that points back at its record, so the record must outlive the
// button. The fixture owns these records, while the runtime owns the scene objects. Input is only
// queued by the Simulate calls in these tests; a frame has to run before its effect is checked.
struct Clickable {
    GameObject* go = nullptr;
    Button* button = nullptr;
    UIImage* image = nullptr;
    int clicks = 0;
};

class PointerTest : public UITest {
protected:
    // The listener captures the address of the record and not a reference into the vector. Adding
    // more buttons may move the unique_ptrs, but the records stay where they are.
    Clickable* MakeButton(const char* name, Transform* parent, Vector2 pos, Vector2 size = {200, 100}) {
        auto& b = buttons_.emplace_back(std::make_unique<Clickable>());
        b->go = MakeRect(name, parent, pos, size);
        b->image = b->go->AddComponent<UIImage>();
        b->button = b->go->AddComponent<Button>();
        Clickable* raw = b.get();
        b->button->onClick.AddListener([raw] { ++raw->clicks; });
        return raw;
    }
    std::vector<std::unique_ptr<Clickable>> buttons_;
};

// A press-feedback effect: just another component on the button's object.
struct PressLog : Component, PointerHandler {
    // Names are appended in the order the calls arrive, so one string comparison checks both which
    // events came and their sequence.
    std::string log;
    void OnPointerEnter(const PointerEventData&) override { log += "enter "; }
    void OnPointerExit(const PointerEventData&) override { log += "exit "; }
    void OnPointerDown(const PointerEventData&) override { log += "down "; }
    void OnPointerUp(const PointerEventData&) override { log += "up "; }
    void OnPointerClick(const PointerEventData&) override { log += "click "; }
};

TEST_F(PointerTest, TopMostLiveWidgetTakesTheClick) {
    // A spans x 200..400, B (drawn later, on top) x 250..450; (320, 300) is over both.
    struct Case {
        const char* name;
        std::function<void(Clickable& a, Clickable& b)> setup;
        int aClicks, bClicks;
    };
    // Two outcomes look alike on B but differ on A. An inactive object, a group that blocks no
    // rays or a graphic that is no target lets the click fall through to A. A button or group that
    // is not interactable still catches it, so neither counts. Alpha 0 affects drawing only, so B
    // is clicked although it cannot be seen.
    const Case cases[] = {
        {"later sibling on top", [](Clickable&, Clickable&) {}, 0, 1},
        {"top inactive", [](Clickable&, Clickable& b) { b.go->SetActive(false); }, 1, 0},
        {"top not interactable swallows", [](Clickable&, Clickable& b) { b.button->interactable = false; }, 0, 0},
        {"top lets rays through",
         [](Clickable&, Clickable& b) { b.go->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
        {"top graphic not a target", [](Clickable&, Clickable& b) { b.image->raycastTarget = false; }, 1, 0},
        {"top group not interactable",
         [](Clickable&, Clickable& b) { b.go->AddComponent<CanvasGroup>()->interactable = false; }, 0, 0},
        {"top faded out still takes it", [](Clickable&, Clickable& b) { b.go->AddComponent<CanvasGroup>()->alpha = 0; }, 0, 1},
        {"top moved behind", [](Clickable&, Clickable& b) { b.go->transform()->SetAsFirstSibling(); }, 1, 0},
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        // The records go after the reset, because listeners on the old buttons still point at them
        // until then.
        buttons_.clear();
        Canvas* canvas = MakeCanvas();
        Clickable* a = MakeButton("A", canvas->transform(), {300, 300});
        Clickable* b = MakeButton("B", canvas->transform(), {350, 300});
        c.setup(*a, *b);
        Click({320, 300});
        EXPECT_EQ(a->clicks, c.aClicks) << c.name;
        EXPECT_EQ(b->clicks, c.bClicks) << c.name;
    }
}

TEST_F(PointerTest, HigherSortingOrderCanvasIsOnTopAndDrawnLast) {
    // The higher canvas is made first, so creation order alone would put the wrong one on top.
    Canvas* high = MakeCanvas("High", 5);
    Canvas* low = MakeCanvas("Low", 0);
    Clickable* x = MakeButton("X", high->transform(), {300, 300});
    Clickable* y = MakeButton("Y", low->transform(), {300, 300});
    x->image->color = Color::red();
    y->image->color = Color::blue();
    Click({300, 300});
    EXPECT_EQ(x->clicks, 1);
    EXPECT_EQ(y->clicks, 0);
    // The pointer still rests on X after the click, and a hover colour would spoil the comparison
    // with plain red below.
    Input::SimulateMouseMove({900, 600});  // no hover tint
    Frames(1);
    const UIBatch& batch = UISystem::Get().Batch();
    ASSERT_EQ(batch.vertices.size(), 8u);
    EXPECT_EQ(batch.vertices.front().color, Color::blue()) << "the lower canvas draws first";
    EXPECT_EQ(batch.vertices.back().color, Color::red());
}

TEST_F(PointerTest, ClickNeedsPressAndReleaseOnTheSameWidget) {
    Canvas* canvas = MakeCanvas();
    Clickable* a = MakeButton("A", canvas->transform(), {300, 300});
    Clickable* b = MakeButton("B", canvas->transform(), {600, 300});
    // Presses at the first point, visits the others one frame apart and releases at the last. The
    // frame per point lets each position be handled by itself, so leaving a button and returning
    // to it are both noticed.
    auto drag = [](std::vector<Vector2> path) {
        Input::SimulateMouseMove(path.front());
        Input::SimulateMouseButton(0, true);
        Frames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            Input::SimulateMouseMove(path[i]);
            Frames(1);
        }
        Input::SimulateMouseButton(0, false);
        Frames(1);
    };
    drag({{300, 300}, {600, 300}});
    EXPECT_EQ(a->clicks + b->clicks, 0) << "pressed on A, released on B";
    drag({{300, 300}, {900, 600}});
    EXPECT_EQ(a->clicks, 0) << "released over nothing";
    // The last point differs from the first but is still inside A, which spans x 200 to 400 and y
    // 250 to 350. The click depends on the widget, not on the exact spot.
    drag({{300, 300}, {900, 600}, {310, 290}});
    EXPECT_EQ(a->clicks, 1) << "left and came back before letting go";
    // A finger works the same way.
    Input::SimulateTouch(3, TouchPhase::Began, {600, 300});
    Frames(1);
    Input::SimulateTouch(3, TouchPhase::Ended, {600, 300});
    Frames(1);
    EXPECT_EQ(b->clicks, 1);
    Input::SimulateTouch(4, TouchPhase::Began, {600, 300});
    Frames(1);
    Input::SimulateTouch(4, TouchPhase::Canceled, {600, 300});
    Frames(1);
    // The count is still the 1 from the finger that ended normally.
    EXPECT_EQ(b->clicks, 1) << "a cancelled touch is no click";
}

TEST_F(PointerTest, ButtonObjectComponentsHearThePointerAndTintFollows) {
    Canvas* canvas = MakeCanvas();
    Clickable* a = MakeButton("A", canvas->transform(), {300, 300});
    auto* log = a->go->AddComponent<PressLog>();
    std::string listened;
    // This listener sits on the button itself, while the log is a separate component on the same
    // object; one press must reach both.
    a->button->onPointerDown.AddListener([&](const PointerEventData& e) {
        listened += "down@" + std::to_string(int(e.position.x));
    });
    Input::SimulateTouch(1, TouchPhase::Began, {300, 300});
    Frames(1);
    EXPECT_EQ(a->button->currentState(), Selectable::State::Pressed);
    // The image was left white, so the product is the pressed colour itself.
    EXPECT_EQ(UISystem::Get().Batch().vertices.at(0).color, a->button->pressedColor) << "tint multiplies the image colour";
    Input::SimulateTouch(1, TouchPhase::Ended, {300, 300});
    Frames(1);
    // The click comes after the release. The exit comes last because a lifted finger is no longer
    // over anything, unlike a mouse that stays in place.
    EXPECT_EQ(log->log, "enter down up click exit ");
    EXPECT_EQ(listened, "down@300");
    EXPECT_EQ(a->clicks, 1);
    EXPECT_EQ(a->button->currentState(), Selectable::State::Normal);
    // Inert: neither the button nor its neighbours on the object hear anything.
    a->button->interactable = false;
    log->log.clear();
    // The click lands on the same spot as before, so only the interactable flag can account for
    // the empty log.
    Click({300, 300});
    EXPECT_EQ(log->log, "");
    EXPECT_EQ(a->button->currentState(), Selectable::State::Disabled);
}

TEST_F(PointerTest, PointerOverUiIsReportedForGameCode) {
    Canvas* canvas = MakeCanvas();
    MakeButton("A", canvas->transform(), {300, 300});
    Input::SimulateMouseMove({300, 300});
    Frames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(kMousePointerId));
    Input::SimulateMouseMove({900, 300});
    Frames(1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI(kMousePointerId));
    // PointerAt asks about the position it is given: the mouse is at (900, 300) by now, yet A is
    // found at (300, 300). Where no widget is hit the result is null.
    EXPECT_EQ(EventSystem::PointerAt({300, 300})->name, "A");
    EXPECT_EQ(EventSystem::PointerAt({900, 300}), nullptr);
}

}  // namespace
