#pragma once
// Easing curves: map a tween's progress t in [0, 1] to the eased progress.
// Every curve returns exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween always
// lands on its end value; Back and Elastic overshoot in between.
#include <optional>
#include <string_view>

namespace eng {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

float Evaluate(Ease ease, float t);

// Names as written in content ("OutBack"); parsing is case-sensitive.
const char* EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace eng
