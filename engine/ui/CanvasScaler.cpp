/*
 * Works out a canvas's scale factor from the screen size and the chosen mode, and registers the
 * settings as content fields.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"

namespace eng {

ENG_UI_ENUM_FIELD_CODEC(ScaleMode)
ENG_UI_ENUM_FIELD_CODEC(ScreenMatchMode)

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Sizes of zero or less would break the divisions or logarithms below.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    float sx = screen.x / referenceResolution.x;
    float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = Mathf::Clamp01(matchWidthOrHeight);
            // Blending logarithms lets opposite ratios cancel: sx 2, sy 0.5 and m 0.5 give exp(0)
            // = 1, where a plain average gives 1.25.
            return std::exp(Mathf::LerpUnclamped(std::log(sx), std::log(sy), m));
        }
        // With sx 1 and sy 2, Expand gives 1 and Shrink gives 2.
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
    }
    return 1.0f;
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

}  // namespace eng
