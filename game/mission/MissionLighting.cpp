/*
 * Swaps the scene's light, sky and camera background for the mission's while the component is
 * enabled, then puts back what it found. The render settings are global, so overlapping instances
 * must be disabled in reverse order of enabling, or an earlier one's values come back last.
 */
#include "game/mission/MissionLighting.h"

#include "engine/content/FieldCodecs.h"
#include "engine/render/RenderSettings.h"

void MissionLighting::Reflect(eng::TypeBuilder<MissionLighting>& t) {
    t.Field("sun", &MissionLighting::sun)
        .Field("sunColor", &MissionLighting::sunColor)
        .Field("sunIntensity", &MissionLighting::sunIntensity)
        .Field("ambientLight", &MissionLighting::ambientLight)
        .Field("skyColor", &MissionLighting::skyColor)
        .Field("horizonColor", &MissionLighting::horizonColor)
        .Field("camera", &MissionLighting::camera)
        .Field("backgroundColor", &MissionLighting::backgroundColor);
}

// Each value is saved before it is overwritten. Fields are copied once, so a later change shows
// only at the next enable.
void MissionLighting::OnEnable() {
    foundAmbient_ = eng::RenderSettings::ambientLight;
    foundSky_ = eng::RenderSettings::skyColor;
    foundHorizon_ = eng::RenderSettings::horizonColor;
    if (sun) {
        foundSunColor_ = sun->color;
        foundSunIntensity_ = sun->intensity;
        sun->color = sunColor;
        sun->intensity = sunIntensity;
    }
    if (camera) {
        foundBackground_ = camera->backgroundColor;
        camera->backgroundColor = backgroundColor;
    }
    eng::RenderSettings::ambientLight = ambientLight;
    eng::RenderSettings::skyColor = skyColor;
    eng::RenderSettings::horizonColor = horizonColor;
}

// The saved values are not tied to an object, so sun and camera must stay the same between enable
// and disable.
void MissionLighting::OnDisable() {
    if (sun) {
        sun->color = foundSunColor_;
        sun->intensity = foundSunIntensity_;
    }
    if (camera) camera->backgroundColor = foundBackground_;
    eng::RenderSettings::ambientLight = foundAmbient_;
    eng::RenderSettings::skyColor = foundSky_;
    eng::RenderSettings::horizonColor = foundHorizon_;
}
