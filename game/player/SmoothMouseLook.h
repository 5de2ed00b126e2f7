#pragma once
// SmoothMouseLook: turns the input bridge's look axes into the first-person view. Yaw
// and pitch accumulate in degrees, are clamped, carry the weapons' pending recoil, and
// reach the camera through frame-rate independent smoothing. Nothing moves while the
// game is paused (time scale 0), and pending recoil waits with it.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class InputControl;
class FPSPlayer;

class SmoothMouseLook : public eng::Component {
public:
    SmoothMouseLook() { SetPhases(eng::Phase::Update); }

    eng::Handle<InputControl> InputComponent;
    eng::Handle<eng::GameObject> playerObj;
    eng::Handle<FPSPlayer> FPSPlayerComponent;
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;  // in use; aiming may lower it
    float minimumX = -360.0f, maximumX = 360.0f;
    float minimumY = -85.0f, maximumY = 85.0f;
    float rotationX = 0.0f, rotationY = 0.0f;
    eng::Quaternion xQuaternion = eng::Quaternion::identity(), yQuaternion = eng::Quaternion::identity();
    float inputY = 0.0f;           // pitch with recoil, for other components
    float horizontalDelta = 0.0f;  // yaw change of this frame, degrees
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;  // smoothing resumes 0.1 s after a snap
    eng::Quaternion originalRotation = eng::Quaternion::identity();
    float recoilX = 0.0f, recoilY = 0.0f;  // pending recoil, written by the weapons
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;

    // The angle less its whole turns (keeping its sign), clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    static void Reflect(eng::TypeBuilder<SmoothMouseLook>& t);

protected:
    void Start() override;
    void Update() override;

private:
    eng::Transform* myTransform = nullptr;
};
