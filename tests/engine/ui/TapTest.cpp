// Scripted taps go through the event system and say why they could not land.
#include <gtest/gtest.h>

#include <functional>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

// Puts one button with a label on a canvas and counts its clicks. The button is 200x100 around
// (300, 300), so it covers x 200..400 and y 250..350.
class TapTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        play = MakeRect("Play", canvas->transform(), {300, 300}, {200, 100});
        play->AddComponent<UIImage>();
        playButton = play->AddComponent<Button>();
        playButton->onClick.AddListener([this] { ++clicks; });
        // The position counts from the button's lower-left corner at (200, 250), so the label's
        // centre is also (300, 300).
        label = MakeRect("Label", play->transform(), {100, 50}, {180, 40});
        label->AddComponent<Text>()->text = "Play";
    }

public:
    // These are public because the case table's lambdas reach them through a TapTest&, which C++
    // does not allow for protected members from a derived test class.
    Canvas* canvas = nullptr;
    GameObject* play = nullptr;
    GameObject* label = nullptr;
    Button* playButton = nullptr;
    int clicks = 0;
};

TEST_F(TapTest, TapClicksThroughTheEventSystem) {
    // Tap returns an empty string when the tap landed, and otherwise the reason it did not.
    EXPECT_EQ(EventSystem::Tap(play), "");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Tap(label), "") << "a label taps the button it sits on";
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(playButton->currentState(), Selectable::State::Normal) << "the tap's finger has left";
    EXPECT_EQ(EventSystem::TapAt({300, 300}), "");
    EXPECT_EQ(clicks, 3);
    // The point is well outside the button's 200..400 by 250..350, and no other widget is on the
    // canvas.
    EXPECT_NE(EventSystem::TapAt({1000, 600}).find("nothing at (1000, 600)"), std::string::npos);
}

TEST_F(TapTest, TapSaysWhyItFailed) {
    struct Case {
        const char* name;
        std::function<void(TapTest&)> setup;
        const char* reason;
    };
    // Each setup spoils one condition for a button that could otherwise be tapped. The reason is
    // only a piece of the message, looked up with find.
    const Case cases[] = {
        {"covered", [](TapTest& t) {
             // The popup covers x 270..370 and y 260..360, which includes the button's centre, and
             // it is a later sibling, so it lies on top.
             MakeRect("Popup", t.canvas->transform(), {320, 310}, {100, 100})->AddComponent<UIImage>();
         }, "is covered by 'Canvas/Popup'"},
        {"not interactable", [](TapTest& t) { t.playButton->interactable = false; }, "is not interactable"},
        {"group not interactable", [](TapTest& t) { t.canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         "is not interactable"},
        {"inactive", [](TapTest& t) { t.play->SetActive(false); }, "'Canvas/Play' is not active"},
        {"invisible", [](TapTest& t) { t.play->AddComponent<CanvasGroup>()->alpha = 0; }, "is not visible"},
        {"off screen", [](TapTest& t) {
             // The button now spans x -600..-400, wholly left of the screen.
             dynamic_cast<RectTransform*>(t.play->transform())->SetAnchoredPosition({-500, 300});
         }, "is off screen"},
        {"clipped", [](TapTest& t) {
             // The mask covers only 75..125 on both axes, while the button is placed around 300 or
             // beyond, so none of its centre shows through.
             GameObject* mask = MakeRect("Mask", t.canvas->transform(), {100, 100}, {50, 50});
             mask->AddComponent<RectMask>();
             t.play->transform()->SetParent(mask->transform(), false);
         }, "is clipped"},
        {"ignores pointers", [](TapTest& t) { t.play->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "does not take pointers"},
        {"nothing reacts", [](TapTest& t) { t.playButton->SetEnabled(false); }, "reacts to a tap"},
    };
    for (const auto& c : cases) {
        // Every case needs a new scene, or the damage done by earlier cases would add up. SetUp
        // rebuilds the objects and pointers but leaves clicks alone, so that is zeroed here.
        Runtime::Reset();
        clicks = 0;
        SetUp();
        c.setup(*this);
        std::string why = EventSystem::Tap(play);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(clicks, 0) << c.name;
    }
    EXPECT_EQ(EventSystem::Tap(nullptr), "no object to tap");
}

}  // namespace
