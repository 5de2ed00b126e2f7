#pragma once
// The light a mission is played in: when the mission's root switches on, the sun takes this
// colour and intensity, the scene's ambient light and sky these colours (a night street is a
// dark, blue sun, a low ambient and a dark sky; `camera`, a camera that clears to a colour,
// takes `backgroundColor` as its sky). Missions without one keep the scene's own light. When the
// root goes (the scene is left) the light it found comes back, so later scenes are not dark.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

class MissionLighting : public eng::Component {
public:
    eng::Handle<eng::Light> sun;
    eng::Color sunColor = eng::Color::white();
    float sunIntensity = 1.0f;
    eng::Color ambientLight{0.5f, 0.5f, 0.56f, 1.0f};
    eng::Color skyColor{0.30f, 0.50f, 0.80f, 1.0f};
    eng::Color horizonColor{0.72f, 0.80f, 0.88f, 1.0f};
    eng::Handle<eng::Camera> camera;
    eng::Color backgroundColor{0.55f, 0.7f, 0.9f, 1.0f};

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(eng::TypeBuilder<MissionLighting>& t);

private:
    eng::Color foundSunColor_, foundAmbient_, foundSky_, foundHorizon_, foundBackground_;
    float foundSunIntensity_ = 1.0f;
};
