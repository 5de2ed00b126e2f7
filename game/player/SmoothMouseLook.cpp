/*
 * Start finds the player's components and fixes the base rotation; Update then builds the view
 * from that base and the accumulated angles. Look input changes rotationX and rotationY, while
 * recoil is kept apart and added when the rotations are made. Other components read the results
 * from inputY and horizontalDelta.
 */
#include "game/player/SmoothMouseLook.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/input/InputControl.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"

using namespace eng;

// Whole turns go first, so 725 becomes 5 and -725 becomes -5 before the clamp. With limits of -360
// and 360 the yaw therefore wraps instead of stopping.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    angle = std::fmod(angle, 360.0f);
    return Mathf::Clamp(angle, min, max);
}

void SmoothMouseLook::Start() {
    CameraControl* cam = CameraControl::Main();
    if (!cam) cam = GetComponent<CameraControl>();
    // The camera's player replaces one set earlier, but component handles already filled are kept.
    if (cam && cam->playerObj) playerObj = cam->playerObj;
    if (playerObj) {
        if (!InputComponent) InputComponent = playerObj->GetComponent<InputControl>();
        if (!FPSPlayerComponent) FPSPlayerComponent = playerObj->GetComponent<FPSPlayer>();
    }
    if (auto* body = GetComponent<Rigidbody>()) body->SetFreezeRotation(true);
    myTransform = transform();
    // The base rotation is the parent's yaw and pitch; a camera without a parent starts
    // from its own placement in the scene.
    Vector3 e = myTransform->parent() ? myTransform->parent()->eulerAngles() : myTransform->eulerAngles();
    originalRotation = Quaternion::Euler(e.x, e.y, 0.0f);
    sensitivityAmt = sensitivity;
}

void SmoothMouseLook::Update() {
    float scale = Time::timeScale();
    float sdt = Time::smoothDeltaTime();
    if (!(scale > 0.0f) || !(sdt > 0.0f)) return;
    float lookX = InputComponent ? InputComponent->lookX : 0.0f;
    float lookY = InputComponent ? InputComponent->lookY : 0.0f;

    float previousYaw = rotationX;
    float stepX = lookX * sensitivityAmt * scale;
    float stepY = lookY * sensitivityAmt * scale;
    if (!dzAiming) {
        rotationX += stepX;
        rotationY += invertVerticalLook ? -stepY : stepY;
    }
    // Recoil near a limit is folded into the view at once, so the limit still holds.
    if (maximumY - stepY < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - stepX < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits move against the recoil so that the sum stays in range: with recoilY 5 the pitch
    // is held between -90 and 80, and the view between -85 and 85.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = Quaternion::AngleAxis(rotationX + recoilX, Vector3::up());
    yQuaternion = Quaternion::AngleAxis(rotationY + recoilY, Vector3::left());
    // DeltaAngle takes the short way round, so a wrap from 359 to 1 counts as 2 degrees, not -358.
    horizontalDelta = Mathf::DeltaAngle(previousYaw, rotationX);
    if (thirdPerson) return;

    Quaternion target = originalRotation * xQuaternion * yQuaternion;
    Quaternion next = target;
    // Within 0.1 s of playerMovedTime the view snaps to the target. Later, at scale 1, a frame of
    // 1/60 s covers 0.35 of the remaining turn.
    if (Time::time() > playerMovedTime + 0.1)
        next = Quaternion::Slerp(myTransform->rotation(), target, smoothSpeed * sdt * 60.0f / scale);
    myTransform->SetRotation(next);
    // Blending two rotations can bring in roll, so the camera is rebuilt from pitch and yaw alone.
    Vector3 e = myTransform->eulerAngles();
    myTransform->SetRotation(Quaternion::Euler(e.x, e.y, 0.0f));
}

void SmoothMouseLook::Reflect(TypeBuilder<SmoothMouseLook>& t) {
    t.Field("sensitivity", &SmoothMouseLook::sensitivity)
        .Field("minimumX", &SmoothMouseLook::minimumX)
        .Field("maximumX", &SmoothMouseLook::maximumX)
        .Field("minimumY", &SmoothMouseLook::minimumY)
        .Field("maximumY", &SmoothMouseLook::maximumY)
        .Field("rotationX", &SmoothMouseLook::rotationX)
        .Field("rotationY", &SmoothMouseLook::rotationY)
        .Field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .Field("recoilX", &SmoothMouseLook::recoilX)
        .Field("recoilY", &SmoothMouseLook::recoilY)
        .Field("dzAiming", &SmoothMouseLook::dzAiming)
        .Field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook)
        .Field("thirdPerson", &SmoothMouseLook::thirdPerson);
}
