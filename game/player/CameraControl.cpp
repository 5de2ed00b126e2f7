/*
 * Places the first-person camera at the player's position plus a smoothed eye height, less a short
 * dip. Start caches the walker, whose stance height each LateUpdate eases towards; PlayState only
 * sets the dip, which LateUpdate then wears off.
 */
#include "game/player/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/player/FPSRigidBodyWalker.h"

using namespace eng;

CameraControl* CameraControl::Main() {
    Camera* cam = Camera::main();
    return cam ? cam->GetComponent<CameraControl>() : nullptr;
}

void CameraControl::Start() {
    if (playerObj) walker_ = playerObj->GetComponent<FPSRigidBodyWalker>();
}

void CameraControl::PlayState(std::string_view state) {
    if (state == "CamLand") dip_ = landDipAmt;
    else if (state == "CamJump") dip_ = landDipAmt * 0.3f;
}

void CameraControl::LateUpdate() {
    if (!playerObj) return;
    float target = walker_ ? walker_->CameraHeightTarget() : 0.0f;
    float damp = walker_ ? walker_->camDampSpeed : 0.1f;
    float dt = Time::deltaTime();
    // The first placement snaps to the target, so the view does not rise from height 0.
    if (!placed_) {
        height_ = target;
        placed_ = true;
    } else if (dt > 0) {
        // Critically damped spring towards the stance height (smooth time camDampSpeed).
        float omega = 2.0f / std::max(damp, 0.01f);
        float x = omega * dt;
        // Approximates exp(-x): with damp 0.1 and dt 0.02, x is 0.4 and e about 0.67.
        float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        float change = height_ - target;
        float temp = (heightVelocity_ + omega * change) * dt;
        heightVelocity_ = (heightVelocity_ - omega * temp) * e;
        height_ = target + (change + temp) * e;
        // At this rate the default landing dip of 0.15 is gone after 0.25 s.
        dip_ = Mathf::MoveTowards(dip_, 0.0f, dt * 0.6f);
    }
    transform()->SetPosition(playerObj->transform()->position() + Vector3{0, height_ - dip_, 0});
}

void CameraControl::Reflect(TypeBuilder<CameraControl>& t) {
    t.Field("playerObj", &CameraControl::playerObj)
        .Field("weaponObj", &CameraControl::weaponObj)
        .Field("landDipAmt", &CameraControl::landDipAmt);
}
