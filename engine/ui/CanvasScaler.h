#pragma once
// CanvasScaler: how big a canvas unit is on the screen.
//
// ScaleWithScreenSize lays a canvas out for a reference resolution and scales it to the
// screen: with MatchWidthOrHeight the factor blends, in log space, the width ratio
// (match 0) and the height ratio (match 1), so a 1280x720 layout on 2560x1440 doubles
// whatever the match. Expand fits the whole reference inside the screen, Shrink covers it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EnumField.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
ENG_UI_ENUM_FIELD(ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
ENG_UI_ENUM_FIELD(ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    // Canvas units → screen pixels for a screen of this size.
    float ComputeScaleFactor(Vector2 screenSize) const;

    static void Reflect(TypeBuilder<CanvasScaler>& t);
};

}  // namespace eng
