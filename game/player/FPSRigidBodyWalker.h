#pragma once
// FPSRigidBodyWalker: moves the first-person player, a capsule on a rigid body driven by
// velocity changes.
//
//   per frame    stance (stand, crouch, prone; standing up needs room), jump and landing
//   per step     ground probe and slopes, input smoothing, sprint and stamina, speed and
//                its factors, the velocity change, steps, falling damage from the
//                take-off height, water and breath, moving platforms
//
// Water zones, ladders, edge climbing and moving platforms (game/props) write the
// flags they own (inWater, swimming, climbing, ...); the vitals, weapons and camera
// read the rest.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/player/CameraControl.h"

namespace eng {
class Rigidbody;
class CapsuleCollider;
class AudioSource;
}  // namespace eng
class InputControl;
class FPSPlayer;

class FPSRigidBodyWalker : public eng::Component {
public:
    FPSRigidBodyWalker() { SetPhases(eng::Phase::FixedUpdate | eng::Phase::Update); }

    // ---- tunables
    float walkSpeed = 4.0f, sprintSpeed = 9.0f, swimSpeed = 4.0f, jumpSpeed = 4.0f, climbSpeed = 4.0f;
    float moveSpeedMult = 1.0f;
    float diagonalStrafeAmt = 0.7071f;
    float backwardSpeedPercentage = 0.6f, crouchSpeedPercentage = 0.55f, proneSpeedPercentage = 0.45f,
          strafeSpeedPercentage = 0.8f;
    bool zoomSpeed = false;
    float zoomSpeedPercentage = 0.6f;
    bool allowSprinting = true;
    int sprintMode = 2;  // 0 hold, 1 toggle, 2 both (a tap toggles, a hold runs while held)
    bool limitedSprint = true, sprintRegenWait = true;
    float sprintRegenTime = 3.0f, staminaForSprint = 5.0f;
    bool catchBreathSound = true, forwardSprintOnly = true;
    bool sprintReload = false, jumpCancelsSprint = false;
    bool allowProne = true, allowJumping = true, allowCrouch = true, allowLeaning = true;
    float leanDistance = 0.75f, standLeanAmt = 1.0f, crouchLeanAmt = 1.0f;
    bool lowerGunForClimb = true, lowerGunForSwim = true, lowerGunForHold = true;
    bool jumpingAnims = true;
    float holdBreathDuration = 15.0f, drownDamage = 7.0f;
    int slopeLimit = 40;
    float maxStepHeight = 0.8f, stepHeight = 0.17f, stepDelay = 0.1f;
    bool lowerMoveFriction = true;
    float verticalSpeedLimit = 9.0f;
    float fallDamageThreshold = 5.5f, fallDamageMultiplier = 2.0f;
    float verticalSpeedAmt = 4.0f;
    float antiBunnyHopFactor = 0.35f;
    float crouchDelay = 0.57f, proneDelay = 0.8f;
    float standingCamHeight = 0.89f, crouchingCamHeight = 0.45f, proneCamHeight = -0.2f;
    float standingCapsuleheight = 2.0f, crouchingCapsuleHeight = 1.25f;
    float capsuleCastHeight = 0.75f;
    float eyeHeight = -0.4f;
    int clipMask = ~((1 << 2) | (1 << 11) | (1 << 18) | (1 << 20));
    float playerHeightMod = 0.0f;
    eng::AudioClip* landfx = nullptr;  // the footstep set of the ground may replace it

    // ---- state, read by the vitals, weapons, camera and props
    bool grounded = false, rayTooSteep = false, capsuleTooSteep = false;
    bool inWater = false, holdingBreath = false, belowWater = false, swimming = false, canWaterJump = true,
         drowning = false;
    bool climbing = false, noClimbingSfx = false;
    bool jumping = false, jumpBtn = true, jumpfxstate = true, landState = false;
    bool canRun = true, sprintActive = false, cancelSprint = false;
    bool crouched = false, crouchRisen = true, crouchState = false;
    bool prone = false, proneRisen = true, proneState = false, proneMove = false;
    bool moving = false, holdingObject = false, hideWeapon = false, playerParented = false, leanState = false;
    bool falling = false;
    float inputX = 0.0f, inputY = 0.0f, inputXSmoothed = 0.0f, inputYSmoothed = 0.0f;
    float speed = 4.0f;
    float staminaForSprintAmt = 5.0f;
    float fallStartLevel = 0.0f, fallingDistance = 0.0f;
    float camDampSpeed = 0.1f;
    float speedAmtX = 1.0f, speedAmtY = 1.0f, crouchSpeedAmt = 1.0f, proneSpeedAmt = 1.0f, zoomSpeedAmt = 1.0f;
    eng::Handle<eng::GameObject> groundObject;  // what the player stands on (its tag picks the footsteps)

    // ---- calls from other components
    void CalculateFallingDamage(float fallDistance);
    // Death and restart: the player stops where it is and sprinting ends.
    void StopInput();
    // A moving platform under the feet carries the player until it leaves.
    void StandOnPlatform(eng::Transform* platform);
    void LeavePlatform(eng::Transform* platform);
    // The camera's height above the player's position for the current stance.
    float CameraHeightTarget() const;
    // The main camera's place on the player, found at start.
    CameraControl* camera() const { return cam_.get(); }
    // Time the last sprint stopped with the stamina spent, for the regeneration wait.
    float sprintStopTime() const { return sprintStopTime_; }

    void OnCollisionStay(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;
    static void Reflect(eng::TypeBuilder<FPSRigidBodyWalker>& t);

    static constexpr float InputLerpSpeed = 12.0f;
    static constexpr float maxVelocityChange = 5.0f;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    eng::Vector3 Feet() const;
    float CapsuleRadius() const;
    bool RoomToStand(float height) const;
    void ApplyStanceShape();
    void ProbeGround();
    void UpdateSprint(float now, float dt);
    void Move(float dt);
    void ClimbSteps(float now);
    void UpdateFalling(float now);
    void UpdateBreath(float now);
    void PlayOnPlayer(eng::AudioClip* clip);

    eng::Handle<InputControl> input_;
    eng::Handle<FPSPlayer> player_;
    eng::Handle<eng::Rigidbody> body_;
    eng::Handle<eng::CapsuleCollider> capsule_;
    eng::Handle<eng::AudioSource> fx_;
    eng::Handle<CameraControl> cam_;
    eng::Handle<eng::Transform> platform_;
    eng::Vector3 platformLastPos_{};
    float capsuleCheckRadius = 0.36f;
    float stepDist = 0.64f;
    float lastCrouchTime = -10.0f, lastProneTime = -10.0f, landStartTime = -10.0f, jumpTimer = -10.0f;
    float airTime = 0.0f, swimStartTime = 0.0f, diveStartTime = 0.0f, drownStartTime = 0.0f;
    float sprintStart = -2.0f, sprintEnd = 0.0f, sprintStopTime_ = -10.0f, lastStepTime = -64.0f;
    bool sprintStartState_ = false, sprintEndState_ = true;
    bool staminaSpent_ = false;
    bool diving_ = false;
    float groundY_ = 0.0f;
    float shapeHeight_ = 2.0f;
    bool stopped_ = false;
};
