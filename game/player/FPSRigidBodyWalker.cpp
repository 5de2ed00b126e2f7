/*
 * Drives the first-person player's rigid body from the input component's state. Update turns key
 * presses into stance changes and jumps, while FixedUpdate probes the ground, smooths the inputs,
 * settles sprinting and then applies movement, steps, falls, breath and platform carry. The two
 * halves meet in shared members: FixedUpdate sets grounded, canRun and the inputs that Update
 * tests, and Update sets crouched, prone and jumping. Water and climbing flags are only read here,
 * and they switch off gravity, falls and stance keys. Start has to run first, because it caches
 * the components and seeds the fall height.
 */
#include "game/player/FPSRigidBodyWalker.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/input/InputControl.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"

using namespace eng;

namespace {
constexpr float kGroundTolerance = 0.12f;  // how far below the capsule the ground still counts
// Dead zone for the input axes: at or below this, an axis counts as idle for moving, diagonal
// scaling, strafing and sprinting.
constexpr float kMoveThreshold = 0.15f;
// Separates a tap from a hold in sprint mode 2: released after 0.3 s the sprint stays on, released
// after 0.5 s it ends.
constexpr float kSprintDelay = 0.4f;
constexpr float kDrownTick = 1.75f;
// A drop in height, not a speed. It lies below the default fallDamageThreshold, so a 3-unit drop
// plays the landing sound and camera state without hurting.
constexpr float kHardLanding = 2.0f;

float Now() { return static_cast<float>(Time::time()); }
}  // namespace

// ---- set-up and helpers ---------------------------------------------------------------------

void FPSRigidBodyWalker::Start() {
    input_ = GetComponent<InputControl>();
    player_ = GetComponent<FPSPlayer>();
    body_ = GetComponent<Rigidbody>();
    capsule_ = GetComponent<CapsuleCollider>();
    fx_ = GetComponent<AudioSource>();
    cam_ = CameraControl::Main();
    // Physics contacts must not tip the capsule; Update sets the yaw itself.
    if (body_) body_->SetFreezeRotation(true);
    if (capsule_) {
        capsule_->SetHeight(standingCapsuleheight);
        capsule_->SetCenter({});
    }
    // Has to match the height just given to the capsule, because ApplyStanceShape skips its work
    // when the two are equal.
    shapeHeight_ = standingCapsuleheight;
    speed = walkSpeed;
    staminaForSprintAmt = staminaForSprint;
    // Seeds the fall height, so a player who starts in the air measures the first drop from here
    // and not from zero.
    groundY_ = Feet().y;
    fallStartLevel = groundY_;
}

// The fallback of 0.4 agrees with the default capsuleCheckRadius (0.36) and stepDist (0.64), which
// are 0.9 and 1.6 times the radius.
float FPSRigidBodyWalker::CapsuleRadius() const { return capsule_ ? capsule_->radius() : 0.4f; }

// The bottom of the capsule: the object sits at the standing capsule's centre and the
// shorter stances shrink the capsule towards the feet.
Vector3 FPSRigidBodyWalker::Feet() const {
    Vector3 p = body_ ? body_->position() : transform()->position();
    return p - Vector3{0, standingCapsuleheight * 0.5f, 0};
}

// Tests a slightly slimmer capsule than the real one, raised off the floor, so that the ground and
// walls the player already touches don't count as obstacles. With radius 0.4 and height 2.0 the
// sphere centres lie 0.45 and 1.64 above the feet, and the tested space runs from 0.09 to 2.0.
bool FPSRigidBodyWalker::RoomToStand(float height) const {
    float r = capsuleCheckRadius;
    Vector3 feet = Feet();
    Vector3 bottom = feet + Vector3{0, CapsuleRadius() + 0.05f, 0};
    Vector3 top = feet + Vector3{0, height - r, 0};
    return !Physics::CheckCapsule(bottom, top, r, clipMask, QueryTriggerInteraction::Ignore);
}

void FPSRigidBodyWalker::ApplyStanceShape() {
    // Prone wins over crouched. A height of two radii makes the capsule a sphere.
    float h = prone ? CapsuleRadius() * 2.0f : crouched ? crouchingCapsuleHeight : standingCapsuleheight;
    if (h == shapeHeight_ || !capsule_) return;
    shapeHeight_ = h;
    capsule_->SetHeight(h);
    // Lowers the centre by half the lost height, which keeps the bottom in place. Crouching at
    // 1.25 gives a centre of -0.375 and a bottom at -0.375 - 0.625 = -1.0, the same as standing.
    capsule_->SetCenter({0, (h - standingCapsuleheight) * 0.5f, 0});
}

float FPSRigidBodyWalker::CameraHeightTarget() const {
    if (prone) return proneCamHeight;
    if (crouched) return crouchingCamHeight;
    return standingCamHeight;
}

void FPSRigidBodyWalker::PlayOnPlayer(AudioClip* clip) {
    if (clip && fx_) fx_->PlayOneShot(clip, 1.0f);
}

// Charges the whole distance, not just the part above the threshold: a fall of 6 with the
// multiplier 2 costs 12. The threshold is tested by UpdateFalling, so a direct caller gets damage
// for any distance passed in.
void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    if (fallDamageMultiplier > 0 && player_) player_->ApplyDamage(fallDistance * fallDamageMultiplier, nullptr, false);
}

// Nothing in this class clears stopped_, so the stop lasts for the life of the component. The
// smoothed inputs are left alone and ease to zero in FixedUpdate, so a grounded player slows down
// instead of halting at once.
void FPSRigidBodyWalker::StopInput() {
    stopped_ = true;
    inputX = inputY = 0.0f;
    cancelSprint = true;
    sprintActive = false;
    canRun = false;
}

void FPSRigidBodyWalker::StandOnPlatform(Transform* platform) {
    // Repeated calls for the same platform must not reset platformLastPos_, or the movement since
    // the last physics step would be lost to the player.
    if (!platform || platform_.get() == platform) return;
    platform_ = platform;
    platformLastPos_ = platform->position();
    playerParented = true;
}

void FPSRigidBodyWalker::LeavePlatform(Transform* platform) {
    // A late call from a platform already left must not release the one the player has since
    // stepped onto.
    if (platform_.get() != platform) return;
    platform_ = nullptr;
    playerParented = false;
}

// ---- per frame: stance, jump, landing -------------------------------------------------------

void FPSRigidBodyWalker::Update() {
    float now = Now();
    // Refreshed before the stance code, because RoomToStand uses this radius; the physics step
    // uses both values too.
    capsuleCheckRadius = CapsuleRadius() * 0.9f;
    stepDist = CapsuleRadius() * 1.6f;
    // Upright, facing where the camera looks.
    CameraControl* cam = cam_.get();
    if (cam && body_) {
        float yaw = cam->transform()->eulerAngles().y;
        // Only the yaw is taken, so the movement direction Move builds from this rotation stays
        // level when the camera looks up or down.
        body_->SetRotation(Quaternion::Euler(0, yaw, 0));
    }
    // A stopped player reads as having no input, which makes every key below count as released.
    const InputControl* in = stopped_ ? nullptr : input_.get();
    bool crouchHold = in && in->crouchHold, proneHold = in && in->proneHold;

    // Crouch: once per press, no sooner than crouchDelay after the last stance change.
    if (allowCrouch && crouchHold && !swimming && !climbing) {
        if (!crouchState) {
            // The press is used up here, even if the delay or a low ceiling then refuses it; the
            // key must be released before it can act again. A key first pressed while swimming or
            // climbing isn't marked, so if it is still held afterwards it acts then.
            crouchState = true;
            if (lastCrouchTime + crouchDelay < now) {
                if (prone) {
                    // Rising from prone goes only as far as a crouch, so only the crouching height
                    // has to be free.
                    if (RoomToStand(crouchingCapsuleHeight)) {
                        prone = false;
                        crouched = true;
                        camDampSpeed = 0.15f;
                        lastCrouchTime = now;
                    }
                } else if (crouched) {
                    if (RoomToStand(standingCapsuleheight)) {
                        crouched = false;
                        camDampSpeed = 0.2f;
                        lastCrouchTime = now;
                    }
                } else if (crouchRisen) {
                    // Going down needs no room test since the capsule only shrinks. crouchRisen
                    // holds it back until the camera has come up from the previous crouch.
                    crouched = true;
                    camDampSpeed = 0.1f;
                    sprintActive = false;
                    lastCrouchTime = now;
                }
            }
        }
    } else if (!crouchHold) {
        crouchState = false;
    }
    // This stands the player up without a key press and ignores crouchDelay. Under a low ceiling
    // the crouch stays and the test repeats next frame.
    if (crouched && (canRun || climbing || swimming) && RoomToStand(standingCapsuleheight)) {
        crouched = false;
        camDampSpeed = 0.2f;
        lastCrouchTime = now;
    }

    // Prone: once per press, on the ground, no sooner than proneDelay.
    if (allowProne && proneHold && !swimming && !climbing) {
        if (!proneState) {
            proneState = true;
            if (grounded && lastProneTime + proneDelay < now) {
                if (prone) {
                    if (RoomToStand(standingCapsuleheight)) {
                        prone = false;
                        camDampSpeed = 0.2f;
                    }
                } else {
                    prone = true;
                    crouched = false;
                    camDampSpeed = 0.1f;
                    sprintActive = false;
                }
                // Both timers restart, even when there was no room to stand, so a crouch press
                // can't follow a prone press straight away.
                lastProneTime = lastCrouchTime = now;
            }
        }
    } else if (!proneHold) {
        proneState = false;
    }
    // Runs once both stance keys are settled, so the capsule changes at most once a frame.
    ApplyStanceShape();
    float camHeight = cam ? cam->currentHeight() : CameraHeightTarget();
    // True once the camera is within 0.1 of standing height, so between 0.79 and 0.99 by default.
    // A crouched player, or one without a camera, passes at once.
    crouchRisen = std::fabs(camHeight - standingCamHeight) < 0.1f || crouched || !cam;
    proneRisen = !prone;

    moving = std::fabs(inputX) > kMoveThreshold || std::fabs(inputY) > kMoveThreshold;
    proneMove = prone && moving;
    hideWeapon = (climbing && lowerGunForClimb) || (swimming && lowerGunForSwim) || (holdingObject && lowerGunForHold);
    if (lowerMoveFriction && capsule_) {
        PhysicMaterial m = capsule_->material();
        PhysicMaterial want = m;
        // Near-zero friction with the Minimum rule lets a moving capsule slide along walls and
        // floors; full friction with Maximum holds a resting one on a slope.
        want.dynamicFriction = want.staticFriction = moving ? 0.01f : 1.0f;
        want.frictionCombine = moving ? PhysicMaterialCombine::Minimum : PhysicMaterialCombine::Maximum;
        // Compared first, so the collider's material is set only when moving changes and not every
        // frame.
        if (!(want == m)) capsule_->SetMaterial(want);
    }

    // Landing after a jump.
    if (grounded && jumping && now - jumpTimer > 0.1f) {
        if (!inWater) {
            PlayOnPlayer(landfx);
            if (cam) cam->PlayState("CamLand");
        }
        jumping = false;
        landStartTime = now;
        landState = true;
    }
    if (landState && now > airTime + 0.2f && grounded) landState = false;

    // Jump.
    bool jumpPress = in && in->jumpPress;
    bool zoomed = player_ && player_->zoomed;
    // Jumping needs a fresh press, since jumpBtn re-arms only after a release, and
    // antiBunnyHopFactor seconds since the last landing. Steep ground refuses the jump unless the
    // player is in water, and swimming stands in for being grounded.
    if (allowJumping && jumpPress && !zoomed && jumpBtn && !crouched && !prone && !belowWater && canWaterJump &&
        !climbing && landStartTime + antiBunnyHopFactor < now && (!rayTooSteep || inWater) && (grounded || swimming)) {
        jumpTimer = now;
        if (player_) PlayOnPlayer(player_->jumpfx);
        if (cam && jumpingAnims) cam->PlayState("CamJump");
        if (body_) {
            // jumpSpeed acts as a height, by v = sqrt(2gh). With 4 and a gravity of 9.81 the
            // take-off speed is about 8.86, just under the default verticalSpeedLimit of 9.
            float up = std::sqrt(2.0f * jumpSpeed * std::fabs(Physics::gravity().y));
            Vector3 v = body_->velocity();
            // Upward speed already present is deducted, so rising at 2 adds only 6.86 and the jump
            // gets no higher. Downward speed is not made up for.
            body_->AddForce({0, up - std::max(v.y, 0.0f), 0}, ForceMode::VelocityChange);
        }
        jumping = true;
        jumpBtn = false;
        if (jumpCancelsSprint) sprintActive = false;
    }
    // Re-arms only on the ground with the key up and the landing wait over, so holding the key
    // doesn't make the player hop repeatedly.
    if (!jumpBtn && !(in && in->jumpHold) && landStartTime + antiBunnyHopFactor < now && grounded && !jumping)
        jumpBtn = true;
}

// ---- per physics step -----------------------------------------------------------------------

void FPSRigidBodyWalker::ProbeGround() {
    Vector3 feet = Feet();
    float r = capsuleCheckRadius;
    Vector3 origin = feet + Vector3{0, capsuleCastHeight, 0};
    RaycastHit hit;
    // With the defaults the sphere's bottom starts 0.39 above the feet and travels 0.75 - 0.36 +
    // 0.12 = 0.51, ending 0.12 below them.
    bool hitGround = Physics::SphereCast(origin, r, Vector3::down(), hit, capsuleCastHeight - r + kGroundTolerance,
                                         clipMask, QueryTriggerInteraction::Ignore);
    float vy = body_ ? body_->velocity().y : 0.0f;
    // Rising fast (a jump's first steps) is not standing.
    grounded = hitGround && vy < 1.0f;
    groundObject = hitGround ? hit.gameObject() : nullptr;
    RaycastHit ray;
    rayTooSteep = false;
    // Reaches 0.5 below the feet, further than the sphere, so the slope is known slightly before
    // touchdown.
    bool under = Physics::Raycast(origin, Vector3::down(), ray, capsuleCastHeight + 0.5f, clipMask,
                                  QueryTriggerInteraction::Ignore);
    if (under) rayTooSteep = Vector3::Angle(ray.normal, Vector3::up()) > static_cast<float>(slopeLimit);
    // The height stood on, for falls: the surface straight below when there is one (a
    // sweep's contact sits a collision margin off it); over an edge, the last such height.
    if (hitGround && under && ray.distance <= capsuleCastHeight + kGroundTolerance) groundY_ = ray.point.y;
}

// Works in two layers: sprintActive is what the key asks for, canRun is whether the player really
// runs this step. Stopping or turning aside clears only canRun, so a toggled sprint resumes by
// itself when forward movement returns.
void FPSRigidBodyWalker::UpdateSprint(float now, float dt) {
    const InputControl* in = stopped_ ? nullptr : input_.get();
    bool hold = in && in->sprintHold;
    // The delay is the longest hold that still leaves the sprint switched on. At 0 every release
    // ends it, at 999 practically none does, and in between a tap toggles while a longer hold ends
    // on release.
    float delay = sprintMode == 0 ? 0.0f : sprintMode == 1 ? 999.0f : kSprintDelay;
    float scale = Time::timeScale();
    bool spent = limitedSprint && sprintRegenWait && staminaSpent_;
    if (cancelSprint || spent) {
        // Out of breath, a press arms nothing.
        sprintActive = false;
        // Releasing the key lifts the cancel, except for a stopped player, whose cancel stays.
        if (!hold && cancelSprint) cancelSprint = stopped_;
        // A key held through the recovery is recorded as already pressed, so sprinting needs a
        // release and a new press.
        sprintStartState_ = hold;
        sprintEndState_ = !hold;
    } else if (hold) {
        if (!sprintStartState_) {
            sprintStart = now;
            sprintStartState_ = true;
            sprintEndState_ = false;
            // sprintEnd is still the previous release, so the difference is normally negative and
            // the press toggles in every mode.
            if (sprintEnd - sprintStart < delay * scale) sprintActive = !sprintActive;
        }
    } else if (!sprintEndState_) {
        sprintEnd = now;
        sprintEndState_ = true;
        sprintStartState_ = false;
        if (sprintEnd - sprintStart > delay * scale) sprintActive = false;
    }
    // With forwardSprintOnly a strong sideways input is refused unless forward is also strong: x
    // 0.7 with y 0.3 fails, x 0.7 with y 0.7 passes.
    bool forward = inputY > kMoveThreshold && (!forwardSprintOnly || std::fabs(inputX) < 0.5f || inputY > 0.5f);
    bool rested = !spent;
    bool canSprint = allowSprinting && (forward || (!forwardSprintOnly && moving)) && grounded && !crouched && !prone &&
                     !swimming && !climbing && !cancelSprint && rested;
    canRun = sprintActive && canSprint;
    if (canRun && player_) player_->zoomed = false;  // running lowers the sights

    if (!limitedSprint) return;
    if (canRun) {
        // Stamina is counted in seconds of running, so the default 5 lasts five seconds.
        staminaForSprintAmt -= dt;
        if (staminaForSprintAmt <= 0.0f) {
            staminaForSprintAmt = 0.0f;
            sprintActive = false;
            canRun = false;
            sprintStopTime_ = now;
            // With sprintRegenWait an empty bar stays empty for sprintRegenTime and then refills
            // at once; without it, stamina climbs back second for second.
            staminaSpent_ = sprintRegenWait;
            if (catchBreathSound && player_) PlayOnPlayer(player_->catchBreath);
        }
    } else if (staminaSpent_) {
        if (now >= sprintStopTime_ + sprintRegenTime) {
            staminaForSprintAmt = staminaForSprint;
            staminaSpent_ = false;
        }
    } else {
        staminaForSprintAmt = std::min(staminaForSprintAmt + dt, staminaForSprint);
    }
}

void FPSRigidBodyWalker::Move(float dt) {
    if (!body_) return;
    // Speed and its factors.
    float target = canRun ? sprintSpeed : swimming ? swimSpeed : walkSpeed * moveSpeedMult;
    // The 0.1 band stops the speed from hunting around its target. Going from 4 to 9 at 12 per
    // second takes roughly 0.4 s.
    if (std::fabs(speed - target) > 0.1f) speed = Mathf::MoveTowards(speed, target, (canRun ? 12.0f : 16.0f) * dt);
    bool zoomed = player_ && player_->zoomed;
    // The factors move by 1 per second, so crouching eases from 1.0 to 0.55 in 0.45 s instead of
    // jerking.
    crouchSpeedAmt = Mathf::MoveTowards(crouchSpeedAmt, crouched ? crouchSpeedPercentage : 1.0f, dt);
    proneSpeedAmt = Mathf::MoveTowards(proneSpeedAmt, prone ? proneSpeedPercentage : 1.0f, dt);
    speedAmtY = Mathf::MoveTowards(speedAmtY, inputY < -kMoveThreshold ? backwardSpeedPercentage : 1.0f, dt);
    bool strafeOnly = std::fabs(inputX) > kMoveThreshold && std::fabs(inputY) <= kMoveThreshold;
    speedAmtX = Mathf::MoveTowards(speedAmtX, strafeOnly ? strafeSpeedPercentage : 1.0f, dt);
    zoomSpeedAmt = Mathf::MoveTowards(zoomSpeedAmt, zoomed && zoomSpeed ? zoomSpeedPercentage : 1.0f, dt);

    Vector3 local{inputXSmoothed, 0, inputYSmoothed};
    Vector3 desired = body_->rotation() * local * (speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt *
                                                   zoomSpeedAmt);
    Vector3 v = body_->velocity();
    bool controlled = grounded || climbing || swimming;
    // Set before the airborne return below, so a player who lets go of a ladder in mid-air gets
    // gravity back at once.
    body_->SetUseGravity(!(climbing || swimming));
    if (!controlled) {
        if (v.y > verticalSpeedLimit) body_->SetVelocity({v.x, verticalSpeedLimit, v.z});
        return;  // in the air the player keeps the momentum of the take-off
    }
    Vector3 change = desired - v;
    // Limits the correction on each axis per step, so a player thrown sideways at 12 is braked by
    // at most 5 in one step.
    change.x = Mathf::Clamp(change.x, -maxVelocityChange, maxVelocityChange);
    change.z = Mathf::Clamp(change.z, -maxVelocityChange, maxVelocityChange);
    // On the ground the vertical speed is left to gravity and jumps; only climbing and swimming
    // fill it in.
    change.y = 0.0f;
    if (climbing) {
        float vy = inputY > 0.1f ? verticalSpeedAmt : inputY < -0.1f ? -verticalSpeedAmt : 0.0f;
        // Replaces the vertical speed outright, so with no forward or backward input the climber
        // stops and hangs.
        change.y = vy - v.y;
    } else if (swimming) {
        // Swim where the view points; at rest the player hangs where it is.
        float pitch = 0.0f;
        if (cam_) pitch = cam_->transform()->forward().y;
        float vy = pitch * swimSpeed * inputYSmoothed;
        if (!belowWater && vy > 0.0f) vy = 0.0f;  // the surface holds a swimmer up, no higher
        change.y = Mathf::MoveTowards(v.y, vy, verticalSpeedAmt * dt * 4.0f) - v.y;
    }
    // Trims the change so that the resulting upward speed, not the change itself, stays within the
    // limit.
    if (v.y + change.y > verticalSpeedLimit) change.y = verticalSpeedLimit - v.y;
    body_->AddForce(change, ForceMode::VelocityChange);
}

// Looks for a low vertical face ahead, then measures its top from above and lifts the body. It
// needs grounded from ProbeGround and the smoothed inputs for the direction.
void FPSRigidBodyWalker::ClimbSteps(float now) {
    if (!body_ || !grounded || !moving || lastStepTime + stepDelay > now) return;
    Vector3 dir = body_->rotation() * Vector3{inputXSmoothed, 0, inputYSmoothed};
    dir.y = 0;
    if (dir.sqrMagnitude() < 1e-4f) return;
    dir = dir.normalized();
    Vector3 feet = Feet();
    float reach = CapsuleRadius() + stepDist * 0.5f;
    RaycastHit face;
    if (!Physics::Raycast(feet + Vector3{0, 0.05f, 0}, dir, face, reach, clipMask, QueryTriggerInteraction::Ignore))
        return;
    if (Vector3::Angle(face.normal, Vector3::up()) < 85.0f) return;  // a slope, not a step
    RaycastHit top;
    // Starts just beyond the face, 0.05 + 0.8 + 0.05 = 0.9 above the feet by default. The ray
    // below is 0.9 long, so it ends level with them.
    Vector3 above = face.point + dir * 0.05f + Vector3{0, maxStepHeight + 0.05f, 0};
    if (!Physics::Raycast(above, Vector3::down(), top, maxStepHeight + 0.1f, clipMask, QueryTriggerInteraction::Ignore))
        return;
    float h = top.point.y - feet.y;
    if (h <= 0.02f || h >= maxStepHeight) return;
    // Lifts by half the height each time, so a step of 0.4 raises the player by 0.2 and what
    // remains is left for later passes.
    body_->SetPosition(body_->position() + Vector3{0, h * 0.5f, 0});
    // Dating the step ahead lengthens the wait for a crouched player from 0.1 s to 0.5 s with the
    // default stepDelay.
    lastStepTime = now + (crouched ? 0.4f : 0.0f);
}

void FPSRigidBodyWalker::UpdateFalling(float now) {
    // Entering water or a climb ends the fall without damage, and the next one is measured from
    // the height at which the player leaves.
    if (climbing || swimming || inWater) {
        falling = false;
        fallingDistance = 0.0f;
        fallStartLevel = Feet().y;
        return;
    }
    if (!grounded) {
        if (!falling) {
            falling = true;
            fallStartLevel = groundY_;  // the height the player left, not the top of a jump
            airTime = now;
        }
        fallingDistance = fallStartLevel - Feet().y;
        return;
    }
    if (!falling) return;
    falling = false;
    // Measured ground to ground: jumping from 10 up to 12 and landing at 3 counts as 7, which
    // costs 14 by default. Landing higher than the start gives a negative distance and no damage.
    fallingDistance = fallStartLevel - groundY_;
    // Walking off a ledge also starts the wait before the next jump, not only landing from one.
    landStartTime = now;
    if (fallingDistance > kHardLanding) {
        PlayOnPlayer(landfx);
        if (cam_) cam_->PlayState("CamLand");
    }
    if (fallingDistance > fallDamageThreshold) CalculateFallingDamage(fallingDistance);
}

// diving_ marks the first step under water, which starts the clocks. With 15 s of breath, drowning
// turns on after 10 s, the first damage comes at 15 s and more follows every 1.75 s.
void FPSRigidBodyWalker::UpdateBreath(float now) {
    if (holdingBreath) {
        if (!diving_) {
            diving_ = true;
            diveStartTime = now;
            drownStartTime = now + holdBreathDuration;
        }
        drowning = now - diveStartTime >= holdBreathDuration / 1.5f;
        if (now >= drownStartTime) {
            if (player_) player_->ApplyDamage(drownDamage, nullptr, false);
            drownStartTime = now + kDrownTick;
        }
        return;
    }
    if (diving_) {
        diving_ = false;
        // Has to read drowning before it is cleared; a short dive or a dead player makes no gasp.
        if (drowning && player_ && player_->hitPoints >= 1.0f) PlayOnPlayer(player_->gasp);
        drowning = false;
    }
}

void FPSRigidBodyWalker::FixedUpdate() {
    if (!(Time::timeScale() > 0.0f)) return;
    float now = Now();
    float dt = Time::deltaTime();
    // Comes first because sprinting, moving, stepping and falling all depend on this step's
    // grounded and groundY_.
    ProbeGround();
    if (inWater) groundObject = nullptr;

    // Inputs, eased. Edge climbing pushes forward by itself.
    const InputControl* in = stopped_ ? nullptr : input_.get();
    if (player_ && player_->hitPoints < 1.0f) stopped_ = true;
    if (stopped_) {
        inputX = inputY = 0.0f;
    } else if (in) {
        inputX = in->moveX;
        // During an edge climb inputY is left as it stands, so the value set for the climb isn't
        // overwritten by the stick.
        if (!(climbing && noClimbingSfx)) inputY = in->moveY;
        float pitch = cam_ ? cam_->transform()->forward().y : 0.0f;
        // Looking more than 25 degrees down (forward.y below about -0.42) blocks crawling forward,
        // but not backward or sideways.
        if (prone && pitch < -std::sin(25.0f * Mathf::Deg2Rad) && inputY > 0) inputY = 0.0f;
    }
    float tx = inputX, ty = inputY;
    if (std::fabs(tx) > kMoveThreshold && std::fabs(ty) > kMoveThreshold) {
        // Full input on both axes would be 1.41 long; scaling each by 0.7071 brings the length
        // back to 1.
        tx *= diagonalStrafeAmt;
        ty *= diagonalStrafeAmt;
    }
    // At a step of 0.02 s each pass closes 24% of the gap: from 0 towards 1 it gives 0.24, then
    // about 0.42.
    inputXSmoothed = Mathf::Lerp(inputXSmoothed, tx, dt * InputLerpSpeed);
    inputYSmoothed = Mathf::Lerp(inputYSmoothed, ty, dt * InputLerpSpeed);

    // Runs before Move, which picks its target speed from canRun.
    UpdateSprint(now, dt);
    Move(dt);
    ClimbSteps(now);
    UpdateFalling(now);
    UpdateBreath(now);

    if (platform_ && body_) {
        Vector3 p = platform_->position();
        // Carries the player by shifting the position, not by adding velocity, so Move has no
        // extra speed to cancel. Only the platform's travel is followed, not its rotation.
        body_->SetPosition(body_->position() + (p - platformLastPos_));
        platformLastPos_ = p;
    } else if (playerParented) {
        playerParented = false;  // the platform is gone
    }
}

// ---- contacts -------------------------------------------------------------------------------

void FPSRigidBodyWalker::OnCollisionStay(const Collision& c) {
    float limit = static_cast<float>(slopeLimit);
    float feetY = Feet().y + CapsuleRadius();
    bool steep = false;
    for (const ContactPoint& p : c.contacts)
        if (p.point.y < feetY && Vector3::Angle(p.normal, Vector3::up()) > limit) steep = true;
    capsuleTooSteep = steep;
}

void FPSRigidBodyWalker::OnCollisionExit(const Collision&) { capsuleTooSteep = false; }

// Registers the tunables and part of the state under string names. The names are independent of
// the members, so renaming a member leaves its key unchanged unless the string is edited too.
// Start overwrites staminaForSprintAmt, so a value set through this table before then is lost.
void FPSRigidBodyWalker::Reflect(TypeBuilder<FPSRigidBodyWalker>& t) {
    t.Field("walkSpeed", &FPSRigidBodyWalker::walkSpeed)
        .Field("sprintSpeed", &FPSRigidBodyWalker::sprintSpeed)
        .Field("swimSpeed", &FPSRigidBodyWalker::swimSpeed)
        .Field("jumpSpeed", &FPSRigidBodyWalker::jumpSpeed)
        .Field("climbSpeed", &FPSRigidBodyWalker::climbSpeed)
        .Field("moveSpeedMult", &FPSRigidBodyWalker::moveSpeedMult)
        .Field("diagonalStrafeAmt", &FPSRigidBodyWalker::diagonalStrafeAmt)
        .Field("backwardSpeedPercentage", &FPSRigidBodyWalker::backwardSpeedPercentage)
        .Field("crouchSpeedPercentage", &FPSRigidBodyWalker::crouchSpeedPercentage)
        .Field("proneSpeedPercentage", &FPSRigidBodyWalker::proneSpeedPercentage)
        .Field("strafeSpeedPercentage", &FPSRigidBodyWalker::strafeSpeedPercentage)
        .Field("zoomSpeed", &FPSRigidBodyWalker::zoomSpeed)
        .Field("zoomSpeedPercentage", &FPSRigidBodyWalker::zoomSpeedPercentage)
        .Field("allowSprinting", &FPSRigidBodyWalker::allowSprinting)
        .Field("sprintMode", &FPSRigidBodyWalker::sprintMode)
        .Field("limitedSprint", &FPSRigidBodyWalker::limitedSprint)
        .Field("sprintRegenWait", &FPSRigidBodyWalker::sprintRegenWait)
        .Field("sprintRegenTime", &FPSRigidBodyWalker::sprintRegenTime)
        .Field("staminaForSprint", &FPSRigidBodyWalker::staminaForSprint)
        .Field("catchBreathSound", &FPSRigidBodyWalker::catchBreathSound)
        .Field("forwardSprintOnly", &FPSRigidBodyWalker::forwardSprintOnly)
        .Field("sprintReload", &FPSRigidBodyWalker::sprintReload)
        .Field("jumpCancelsSprint", &FPSRigidBodyWalker::jumpCancelsSprint)
        .Field("allowProne", &FPSRigidBodyWalker::allowProne)
        .Field("allowJumping", &FPSRigidBodyWalker::allowJumping)
        .Field("allowCrouch", &FPSRigidBodyWalker::allowCrouch)
        .Field("allowLeaning", &FPSRigidBodyWalker::allowLeaning)
        .Field("leanDistance", &FPSRigidBodyWalker::leanDistance)
        .Field("standLeanAmt", &FPSRigidBodyWalker::standLeanAmt)
        .Field("crouchLeanAmt", &FPSRigidBodyWalker::crouchLeanAmt)
        .Field("lowerGunForClimb", &FPSRigidBodyWalker::lowerGunForClimb)
        .Field("lowerGunForSwim", &FPSRigidBodyWalker::lowerGunForSwim)
        .Field("lowerGunForHold", &FPSRigidBodyWalker::lowerGunForHold)
        .Field("jumpingAnims", &FPSRigidBodyWalker::jumpingAnims)
        .Field("holdBreathDuration", &FPSRigidBodyWalker::holdBreathDuration)
        .Field("drownDamage", &FPSRigidBodyWalker::drownDamage)
        .Field("slopeLimit", &FPSRigidBodyWalker::slopeLimit)
        .Field("maxStepHeight", &FPSRigidBodyWalker::maxStepHeight)
        .Field("stepHeight", &FPSRigidBodyWalker::stepHeight)
        .Field("stepDelay", &FPSRigidBodyWalker::stepDelay)
        .Field("lowerMoveFriction", &FPSRigidBodyWalker::lowerMoveFriction)
        .Field("verticalSpeedLimit", &FPSRigidBodyWalker::verticalSpeedLimit)
        .Field("fallDamageThreshold", &FPSRigidBodyWalker::fallDamageThreshold)
        .Field("fallDamageMultiplier", &FPSRigidBodyWalker::fallDamageMultiplier)
        .Field("verticalSpeedAmt", &FPSRigidBodyWalker::verticalSpeedAmt)
        .Field("antiBunnyHopFactor", &FPSRigidBodyWalker::antiBunnyHopFactor)
        .Field("crouchDelay", &FPSRigidBodyWalker::crouchDelay)
        .Field("proneDelay", &FPSRigidBodyWalker::proneDelay)
        .Field("standingCamHeight", &FPSRigidBodyWalker::standingCamHeight)
        .Field("crouchingCamHeight", &FPSRigidBodyWalker::crouchingCamHeight)
        .Field("proneCamHeight", &FPSRigidBodyWalker::proneCamHeight)
        .Field("standingCapsuleheight", &FPSRigidBodyWalker::standingCapsuleheight)
        .Field("crouchingCapsuleHeight", &FPSRigidBodyWalker::crouchingCapsuleHeight)
        .Field("capsuleCastHeight", &FPSRigidBodyWalker::capsuleCastHeight)
        .Field("eyeHeight", &FPSRigidBodyWalker::eyeHeight)
        .Field("clipMask", &FPSRigidBodyWalker::clipMask)
        .Field("landfx", &FPSRigidBodyWalker::landfx)
        .Field("grounded", &FPSRigidBodyWalker::grounded)
        .Field("inWater", &FPSRigidBodyWalker::inWater)
        .Field("swimming", &FPSRigidBodyWalker::swimming)
        .Field("holdingBreath", &FPSRigidBodyWalker::holdingBreath)
        .Field("drowning", &FPSRigidBodyWalker::drowning)
        .Field("climbing", &FPSRigidBodyWalker::climbing)
        .Field("sprintActive", &FPSRigidBodyWalker::sprintActive)
        .Field("canRun", &FPSRigidBodyWalker::canRun)
        .Field("crouched", &FPSRigidBodyWalker::crouched)
        .Field("prone", &FPSRigidBodyWalker::prone)
        .Field("staminaForSprintAmt", &FPSRigidBodyWalker::staminaForSprintAmt)
        .Field("fallingDistance", &FPSRigidBodyWalker::fallingDistance);
}
