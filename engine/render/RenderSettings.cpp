/*
 * Holds one set of ambient, sky and fog values shared by the whole program. Reset fills it with
 * defaults, once before main and again whenever it is called. Apply lays the keys of a JSON object
 * over the current values, so call Reset first when earlier settings must not carry over.
 */
#include "engine/render/RenderSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"

namespace eng {

// These stay above kInitialised: statics in one file are initialised in order of definition, so a
// constructor running later could overwrite what Reset wrote.
Color RenderSettings::ambientLight;
bool RenderSettings::fog;
FogMode RenderSettings::fogMode;
Color RenderSettings::fogColor;
float RenderSettings::fogDensity;
float RenderSettings::fogStartDistance;
float RenderSettings::fogEndDistance;
Color RenderSettings::skyColor;
Color RenderSettings::horizonColor;
Color RenderSettings::groundColor;

namespace {
// Defaults are set before main, so a run that never resets still has them.
const bool kInitialised = (RenderSettings::Reset(), true);
}  // namespace

void RenderSettings::Reset() {
    ambientLight = {0.32f, 0.34f, 0.38f, 1};
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogDensity = 0.01f;
    fogStartDistance = 0;
    fogEndDistance = 300;
    skyColor = {0.30f, 0.50f, 0.80f, 1};
    horizonColor = {0.72f, 0.80f, 0.88f, 1};
    groundColor = {0.36f, 0.34f, 0.32f, 1};
}

// Good keys take effect even when others fail, and nothing is rolled back: {"fog": true,
// "fogDensity": "thick"} turns fog on, keeps the old density and returns false with one problem
// listed.
bool RenderSettings::Apply(const nlohmann::json& s, std::string* error) {
    std::string problems;
    auto problem = [&](const std::string& key, const std::string& why) {
        if (!problems.empty()) problems += "; ";
        problems += key + ": " + why;
    };
    if (!s.is_object()) {
        if (error) *error = "render settings: expected an object, found " + codec::TypeOfJson(s);
        return false;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        std::string why;
        auto colorField = [&](Color& out) {
            // Read into a temporary, so a failed read leaves the setting unchanged.
            Color c;
            if (codec::ReadColor(v, c, why)) out = c;
            else problem(key, why);
        };
        auto numberField = [&](float& out) {
            if (v.is_number()) out = v.get<float>();
            else problem(key, "expected a number, found " + codec::TypeOfJson(v));
        };
        if (key == "ambientLight") colorField(ambientLight);
        else if (key == "fogColor") colorField(fogColor);
        else if (key == "skyColor") colorField(skyColor);
        else if (key == "horizonColor") colorField(horizonColor);
        else if (key == "groundColor") colorField(groundColor);
        else if (key == "fogDensity") numberField(fogDensity);
        else if (key == "fogStartDistance") numberField(fogStartDistance);
        else if (key == "fogEndDistance") numberField(fogEndDistance);
        else if (key == "fog") {
            if (v.is_boolean()) fog = v.get<bool>();
            else problem(key, "expected true or false, found " + codec::TypeOfJson(v));
        } else if (key == "fogMode") {
            // The mode may be a name or a number from 1 to 3; a value that is not a string leaves
            // m empty, which matches no name.
            std::string m = v.is_string() ? v.get<std::string>() : "";
            if (m == "Linear" || v == 1) fogMode = FogMode::Linear;
            else if (m == "Exponential" || v == 2) fogMode = FogMode::Exponential;
            else if (m == "ExponentialSquared" || v == 3) fogMode = FogMode::ExponentialSquared;
            else problem(key, "expected Linear, Exponential or ExponentialSquared");
        } else {
            problem(key, "unknown render setting");
        }
    }
    // Written on success too, which clears an older message.
    if (error) *error = problems;
    return problems.empty();
}

}  // namespace eng
