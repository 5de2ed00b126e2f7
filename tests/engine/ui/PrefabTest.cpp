// UI components load from content files by their field names.
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace eng;

namespace {

class PrefabTest : public UITest {};

// Field names, enum names and object references all have to survive the trip from JSON to live
// components, and then back again through Serialize.
TEST_F(PrefabTest, PanelLoadsFieldsEnumsAndReferences) {
    Json j = Json::parse(R"({
      "name": "HUD",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 3 },
                      { "type": "CanvasScaler", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } ],
      "children": [
        { "name": "Health",
          "components": [ { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                            "anchoredPosition": [20, -20], "sizeDelta": [200, 30] },
                          { "type": "Image", "color": "#ff000080" } ] },
        { "name": "Volume",
          "components": [ { "type": "RectTransform" },
                          { "type": "Slider", "maxValue": 10, "minValue": 2, "value": 7.6, "wholeNumbers": true,
                            "fillRect": "Volume/Fill", "direction": "RightToLeft" } ],
          "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
        { "name": "Title",
          "components": [ { "type": "RectTransform" },
                          { "type": "Text", "text": "Precinct", "alignment": "MiddleCenter", "fontSize": 32 } ] },
        { "name": "Play",
          "components": [ { "type": "RectTransform" }, { "type": "Image", "imageType": "Filled", "fillMethod": "Horizontal" },
                          { "type": "Button", "targetGraphic": "Play:Image", "pressedColor": [0.5, 0.5, 0.5] } ] }
      ]
    })");
    GameObject* hud = InstantiateJson(j, "hud.json");
    ASSERT_NE(hud, nullptr);
    // A frame runs before the checks because screenRect below is a layout result, not a loaded
    // field.
    Frames(1);

    auto* canvas = hud->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 3);
    auto* health = hud->transform()->Find("Health")->gameObject()->GetComponent<UIImage>();
    ASSERT_NE(health, nullptr);
    // The last two hex digits of #ff000080 are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(health->color.a, 128.0f / 255.0f, 1e-3f);
    // The fixture's 1280x720 screen equals the reference resolution, so one canvas unit is one
    // pixel. The anchor (0, 1) is the top-left corner at (0, 720), and the offset (20, -20) puts
    // the rect's own top-left at (20, 700). With a height of 30 the lower edge is at 670, which is
    // the y a Rect stores.
    EXPECT_EQ(health->rectTransform()->screenRect(), (Rect{20, 670, 200, 30}));

    auto* slider = hud->transform()->Find("Volume")->gameObject()->GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    // The JSON gives maxValue before minValue, and wholeNumbers only after the value. 7.6 already
    // lies in 2..10, so rounding alone turns it into 8.
    EXPECT_FLOAT_EQ(slider->value(), 8) << "clamped into 2..10 and rounded, whatever the field order";
    EXPECT_EQ(slider->direction, SliderDirection::RightToLeft);
    // The path "Volume/Fill" starts below the root and names an object listed after the slider
    // that refers to it, so the reference can only be resolved once the children exist. The assert
    // guards the dereference that follows.
    ASSERT_TRUE(slider->fillRect);
    EXPECT_EQ(slider->fillRect->gameObject()->name, "Fill");

    auto* title = hud->transform()->Find("Title")->gameObject()->GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);

    auto* play = hud->transform()->Find("Play")->gameObject();
    auto* button = play->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // In "Play:Image" the part before the colon names the object and the part after it the
    // component type, here the image beside the button.
    EXPECT_EQ(button->targetGraphic.get(), play->GetComponent<UIImage>());
    EXPECT_EQ(play->GetComponent<UIImage>()->type, ImageType::Filled);
    EXPECT_EQ(play->GetComponent<UIImage>()->fillMethod, FillMethod::Horizontal);
    // A colour given as three numbers gets alpha 1.
    EXPECT_EQ(button->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));

    // Written back, the names come out again.
    Json out = Serialize(hud);
    // The search includes the quotes, so an enum written as a number would fail here.
    std::string text = out.dump();
    EXPECT_NE(text.find("\"RightToLeft\""), std::string::npos);
    EXPECT_NE(text.find("\"MiddleCenter\""), std::string::npos);
}

TEST_F(PrefabTest, BadEnumNameIsReportedWithTheField) {
    // Starting from an empty log means that the matches below come from this load.
    Log::Clear();
    Json j = Json::parse(R"({ "name": "T", "components": [ { "type": "RectTransform" },
                             { "type": "Text", "alignment": "Centre" } ] })");
    GameObject* go = InstantiateJson(j, "bad.json");
    ASSERT_NE(go, nullptr);
    // A bad enum value does not stop the load: the object is still made, and the log names
    // component and field. On failure the last log line is printed, with a check for an empty log
    // first because back() needs an element.
    EXPECT_TRUE(Log::Contains("Text.alignment")) << (Log::Lines().empty() ? "" : Log::Lines().back());
    EXPECT_TRUE(Log::Contains("unknown value 'Centre'"));
}

}  // namespace
