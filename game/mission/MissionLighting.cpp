#include "game/mission/MissionLighting.h"

#include "engine/content/FieldCodecs.h"
#include "engine/render/RenderSettings.h"

void MissionLighting::Reflect(eng::TypeBuilder<MissionLighting>& t) {
    t.Field("sun", &MissionLighting::sun)
        .Field("sunColor", &MissionLighting::sunColor)
        .Field("sunIntensity", &MissionLighting::sunIntensity)
        .Field("ambientLight", &MissionLighting::ambientLight);
}

void MissionLighting::OnEnable() {
    foundAmbient_ = eng::RenderSettings::ambientLight;
    if (sun) {
        foundSunColor_ = sun->color;
        foundSunIntensity_ = sun->intensity;
        sun->color = sunColor;
        sun->intensity = sunIntensity;
    }
    eng::RenderSettings::ambientLight = ambientLight;
}

void MissionLighting::OnDisable() {
    if (sun) {
        sun->color = foundSunColor_;
        sun->intensity = foundSunIntensity_;
    }
    eng::RenderSettings::ambientLight = foundAmbient_;
}
