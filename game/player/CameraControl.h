#pragma once
// CameraControl: the first-person camera's place on the player. It names the player
// object and the weapon holder for everything that starts from the main camera, and
// each late update sets the camera at the player's eye height for the current stance,
// easing between stances and dipping briefly when the player lands.
#include <string_view>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class FPSRigidBodyWalker;

class CameraControl : public eng::Component {
public:
    CameraControl() { SetPhases(eng::Phase::LateUpdate); }

    eng::Handle<eng::GameObject> playerObj;
    eng::Handle<eng::GameObject> weaponObj;  // the weapon holder
    float landDipAmt = 0.15f;  // how far the view dips on "CamLand"

    // The CameraControl of the main camera, or null.
    static CameraControl* Main();
    // Camera states of the stance and landing animations: "CamLand", "CamJump".
    void PlayState(std::string_view state);
    // Eye height above the player object's position, as the camera shows it now.
    float currentHeight() const { return height_; }

    static void Reflect(eng::TypeBuilder<CameraControl>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    eng::Handle<FPSRigidBodyWalker> walker_;
    float height_ = 0.0f;
    float heightVelocity_ = 0.0f;
    float dip_ = 0.0f;
    bool placed_ = false;
};
