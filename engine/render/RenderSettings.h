#pragma once
// Scene-wide look: ambient light, fog and the sky colours cameras clear to. Scenes set
// them from the "render" object of their settings (Apply).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"

namespace eng {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static Color ambientLight;
    static bool fog;
    static FogMode fogMode;
    static Color fogColor;
    static float fogDensity;        // exponential modes
    static float fogStartDistance;  // linear mode
    static float fogEndDistance;
    // Cameras that clear to the skybox draw a gradient: ground below the horizon,
    // horizon colour at eye level, sky colour straight up.
    static Color skyColor;
    static Color horizonColor;
    static Color groundColor;

    // Back to the defaults (Runtime::Reset does this through the renderer).
    static void Reset();
    // Reads a scene's render settings, e.g. {"ambientLight": [0.3, 0.3, 0.35], "fog": true,
    // "fogMode": "Linear", "fogColor": "#8899aa", "fogDensity": 0.01, "fogStartDistance": 10,
    // "fogEndDistance": 200, "skyColor": ..., "horizonColor": ..., "groundColor": ...}.
    // Keys left out keep their values. Returns false with every problem (unknown key, bad
    // value) in `error`; the good keys are applied anyway.
    static bool Apply(const nlohmann::json& settings, std::string* error = nullptr);
};

}  // namespace eng
