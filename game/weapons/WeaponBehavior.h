#pragma once
// WeaponBehavior: one weapon the player can hold (gun, shotgun, bow, throwable, melee
// weapon or empty hands), on its own object under the weapon holder. PlayerWeapons keeps
// exactly one of them active and calls InitializeWeapon when it becomes the one in hand.
//
//   per frame   look ray, hidden throwables, ammunition read-out, reload supervision,
//               raise and lower for sprinting, dry clicks, fire-mode switch, manual
//               reload, draw and release, quick melee, then the trigger
//   Fire        the fire gate: refusals in a fixed order, then the shot sound (scheduled
//               on the audio clock for fast weapons) and FireOneShot
//   FireOneShot one shot: kick, cartridge, melee swing, each pellet's ray, HitObject,
//               tracers (or a projectile from the object pool)
//   Reload      a magazine reload, or one step of a one-by-one (shell) reload; every run
//               that gets past its start conditions shows the reload dialogue, which
//               stops time until the player confirms it
//
// The shot clock: a weapon faster than 0.3 s per shot is timed on the audio clock, its
// sounds scheduled a little ahead on two alternating sources so automatic fire sounds
// evenly spaced at any frame rate. When the audio clock stands still (no sound device)
// game time is used instead.
//
// Sections of the .cpp: start-up and selection, the frame, trigger and fire gate, shot
// clock, reload, fire modes, draw and release, quick melee, one shot, spread and hits,
// kick, presentation.
#include <cstdint>

#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/weapons/HeldWeapon.h"

namespace eng {
class Animator;
class AudioSource;
class CapsuleCollider;
class Light;
class MeshRenderer;
class ParticleSystem;
struct RaycastHit;
}  // namespace eng

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponEffects;

class WeaponBehavior : public eng::Component, public HeldWeapon {
public:
    WeaponBehavior() { SetPhases(eng::Phase::Update); }

    // ---- identity and ammunition
    int weaponNumber = 0;  // index in PlayerWeapons::weaponOrder; 0 is empty hands
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;
    bool unarmed = false;
    int ammo = 150;            // reserve (without a magazine: the cartridges themselves)
    int bulletsLeft = 0;       // in the magazine
    int bulletsPerClip = 30;
    int bulletsToReload = 50;  // per reload step; below bulletsPerClip it loads one by one
    int maxAmmo = 999;
    bool doReload = true;         // false: each shot takes from ammo directly
    bool nonReloadWeapon = false;  // no magazine, stays visible when ammo runs out
    eng::Handle<eng::GameObject> weaponDropObj;  // prefab instance dropped by PlayerWeapons

    // ---- rate of fire and fire modes
    float fireRate = 0.097f;
    bool semiAuto = false;
    bool burstFire = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool fireModeSelectable = false;
    bool silentShots = false;
    bool fireableUnderwater = true;
    float readyTime = 0.6f;
    float offhandThrowReadyMod = 0.4f;
    float reloadTime = 1.75f;
    float reloadLastTime = 1.2f;
    double schedulingTime = 0.1;
    double firingPauseMinimumTime = 0.05;
    float shootStartTime = -16.0f;
    float startTime = 0.0f, readyTimeAmt = 0.0f;
    float recoveryTime = 0.0f, recoveryTimeAmt = 0.4f;
    float reloadStartTime = -16.0f, reloadEndTime = -16.0f, reloadLastStartTime = -16.0f;
    bool lastReload = false;
    bool canShoot = true, shooting = false, sprintState = false, sprintAnimState = false;
    bool reloading = false;       // a reload is under way
    bool isOffhandThrow = false;  // selected for a quick grenade throw

    // ---- release weapons (bows, thrown objects)
    bool fireOnRelease = false;
    float pullTime = 0.5f, releaseTime = 0.5f;
    float pullTimer = 0.5f, releaseTimer = 0.5f;
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f, fireHoldMult = 0.0f;
    bool fireOnReleaseState = false, doReleaseFire = false, pullAnimState = false, releaseAnimState = false;
    bool doCamPullAnim1 = false, doCamPullAnim2 = false, doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
    float CamPullAnim1speed = 1.0f, CamPullAnim2speed = 1.0f, CamReleaseAnim1speed = 1.0f,
          CamReleaseAnim2speed = 1.0f;

    // ---- melee
    float meleeSwingDelay = 0.0f;  // non-zero: a melee weapon
    float tpMeleeSwingDelay = 1.0f;
    bool swingSide = false;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    bool allowDownwardMelee = true;
    bool meleeIfNoAmmo = false;
    float lastMeleeTime = -16.0f;
    bool meleeActive = false;
    bool meleeBlendState = false;

    // ---- damage, range and projectiles
    int damage = 10;
    int force = 200;
    float range = 100.0f;
    float offhandMeleeDamage = 100.0f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDelay = 0.15f;
    int projectileCount = 1;
    int projectilePoolIndex = 0;  // 0: instant rays, else the object-pool entry launched
    float projSpawnForward = 0.5f;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projRotUp = 0.0f, projRotSide = 0.0f;
    float fuseTime = 2.0f;
    float damageAdd = 0.0f;  // extra arrow damage at full draw
    int bulletMask = ~((1 << 2) | (1 << 11) | (1 << 20));  // shots pass the player's own layers

    // ---- spread and recoil
    float shotSpread = 0.0f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float aimDirRecoilIncrease = 2.0f;
    float viewKickIncrease = 1.75f;
    bool useWeaponKick = true;
    float kickUp = 7.0f, kickSide = 2.0f, kickRoll = 15.0f;
    eng::Quaternion kickRotation = eng::Quaternion::identity();
    bool useViewClimb = false;
    float viewClimbUp = 1.0f, viewClimbSide = 1.0f, viewClimbRight = 0.75f;

    // ---- presentation: muzzle, smoke, tracers, shells, light, shading
    eng::Handle<eng::GameObject> muzzleFlash;
    eng::Color muzzleFlashColor = eng::Color::white();
    float muzzleFlashReduction = 6.5f;
    eng::Handle<eng::GameObject> muzzleLightObj;
    float muzzleLightDelay = 0.1f;
    float muzzleLightReduction = 100.0f;
    bool muzzActive = true;
    eng::Handle<eng::GameObject> shotOrigin;  // where tracers start; else behind the muzzle flash
    float shotOriginDist = 0.5f;
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 0;
    float smokeForward = 0.15f;
    float barrelSmokeDuration = 0.35f;
    eng::Handle<eng::GameObject> barrelSmokeParticles;
    eng::Vector3 barrelSmokeOffset{};
    bool useMuzzleSmoke = true;
    eng::Handle<eng::GameObject> muzzleSmokeParticles;
    float muzzleSmokeAlpha = 0.25f;
    bool useTracers = true;
    float tracerOffset = 0.0f;
    float tracerDist = 0.0f, tracerSwimDist = 0.0f, tracerDistTp = 0.0f;
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    eng::Handle<eng::GameObject> shellEjectPosition, shellEjectPositionZoom, shellEjectPositionTP;
    eng::Vector3 shellScale{1, 1, 1};
    float shellEjectDelay = 0.0f;
    float shellForce = 0.2f, shellUp = 0.75f, shellSide = 1.0f, shellForward = 0.1f;
    float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
    float shellDuration = 5.0f;
    bool useLight = false, lightOn = false;
    eng::Handle<eng::GameObject> spot, point, lightConeMesh;
    float pointRange2Cam = 8.0f, pointRange1Cam = 0.2f;
    bool shadeWeapon = false, manualShadingMode = false, shaded = false;

    // ---- aiming, block, third-person animation choice
    bool canZoom = true;
    bool canJumpZoom = true;
    float zoomFOV = 55.0f, zoomFOVDz = 53.0f, zoomSensitivity = 0.3f;
    bool showAimingCrosshair = true, showZoomedCrosshair = false;
    bool zoomIsBlock = false;
    float blockDefenseAmt = 0.5f;
    float blockCoverage = 0.45f;
    bool onlyBlockMelee = false;
    bool hitCancelsBlock = true;
    bool slomoBackstab = true;
    int tpWeaponAnimType = 0;  // 6 bow, 7 thrown
    bool tpUseShotgunAnims = false;
    bool tpOffhandMeleeIsBash = false;
    float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;
    bool PistolSprintAnim = false;
    bool verticalWeapon = false;

    // ---- audio
    eng::AudioClip* fireSnd = nullptr;
    eng::AudioClip* meleeSnd = nullptr;
    eng::AudioClip* reloadSnd = nullptr;
    eng::AudioClip* reloadLastSnd = nullptr;
    eng::AudioClip* noammoSnd = nullptr;  // also the fire-mode click
    eng::AudioClip* readySnd = nullptr;
    eng::AudioClip* pullSnd = nullptr;
    eng::AudioClip* blockSound = nullptr;
    float fireVol = 0.9f;

    // ---- scene references (optional ones may stay empty)
    eng::Handle<eng::GameObject> ReLoadDialogue;      // the HUD's reload dialogue
    eng::Handle<eng::Animator> WeaponAnimatorComponent;  // else the first Animator below the weapon
    eng::Handle<eng::Animator> CameraAnimatorComponent;  // else the main camera's Animator, if any
    eng::Handle<eng::Animator> PlayerModelAnimator;      // the player's body
    eng::Handle<eng::Animator> tpShotgunAnimator, tpPistolAnimator, tpBowAnimator;

    // ---- operations
    // Selection by PlayerWeapons: references, audio sources, cancels a draw, stops a reload, ready delay.
    void InitializeWeapon();
    // The fire gate: starts a shot when every rule allows it now.
    void Fire();
    eng::Routine FireOneShot();
    eng::Routine Reload();
    // Starts a reload while sprinting if one is possible; true if it started.
    bool CheckForReload();
    void ShowReLoadDialogue();
    void CancelWeaponPull(bool neutralAnim);
    void PlayerAltAutoFireSources(double playTime);
    // Damage and impact effects of one ray hit.
    void HitObject(const eng::RaycastHit& hit, eng::Vector3 direction, bool isSecondCast);
    // Direction of one ray with spread (not normalised).
    eng::Vector3 SprayDirection();
    void WeaponKick();
    // Presentation of one shot. Their timed parts (the flash and light fading, barrel
    // smoke after a string, a shell after its eject delay) run in the frame from time
    // stamps, so automatic fire starts no routine per shot.
    void EmitTracers(eng::Vector3 direction);
    void MuzzFlash();
    void BarrelSmoke();
    void SpawnShell();

    // What the shot clock reads (for the tests and the read-outs).
    double lastFireTime() const { return lastFireTime_; }
    double nextFireTime() const { return nextFireTime_; }
    bool audioDisabled() const { return audioDisabled_; }
    int burstShotsFired() const { return burstShotsFired_; }
    int bulletsJustFired() const { return bulletsJustFired_; }
    int bulletsReloaded() const { return bulletsReloaded_; }
    // The inventory abandons a shell-by-shell reload when it switches away mid-way.
    void AbandonShellReload() { bulletsReloaded_ = 0; }
    int hitCount() const { return hitCount_; }
    bool isMelee() const { return meleeSwingDelay != 0.0f; }
    // The weapon look direction of this frame (camera towards the holder's aim).
    eng::Vector3 weaponLookDirection() const { return weaponLookDirection_; }

    // ---- HeldWeapon
    bool CanZoom() const override { return canZoom; }
    bool CanJumpZoom() const override { return canJumpZoom; }
    bool IsReloading() const override { return reloading; }
    bool ZoomIsBlock() const override { return zoomIsBlock; }
    float BlockDefense() const override { return blockDefenseAmt; }
    float BlockCoverage() const override { return blockCoverage; }
    bool OnlyBlocksMelee() const override { return onlyBlockMelee; }
    bool HitCancelsBlock() const override { return hitCancelsBlock; }
    bool InFiringInterval() const override;
    eng::AudioClip* BlockSound() const override { return blockSound; }

    static void Reflect(eng::TypeBuilder<WeaponBehavior>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void ResolveReferences();
    bool ShotClockAllows(float now);
    bool FireGateRefuses(float now);
    void UpdateReloadSupervision(float now, bool fireHeld);
    void CancelReload(float now);
    void StopReloadForStrike();
    bool StepOver(float now) const;
    void FillMagazine();
    void UpdateRaiseLower(float now, bool fireHeld);
    void UpdateFireMode();
    void UpdateDrawRelease(float now, bool fireHeld);
    void UpdateQuickMelee(float now);
    void UpdateTrigger(float now, bool fireHeld);
    void UpdatePresentation(float now);
    void EndBurst();
    void StartReload();
    void ShotRays();
    void DamageByLayer(eng::GameObject* go, eng::Vector3 direction);
    void Click();
    bool WeaponAnimPast(float share) const;
    void WeaponTrigger(const char* name) const;
    void CameraTrigger(const char* name, float speed) const;
    void ModelTrigger(const char* name) const;
    void PlayOther(eng::AudioClip* clip, float volume, float pitch);
    float MuzzleReductionForMode(bool semi) const;

    eng::Handle<CameraControl> cameraControl_;
    eng::Handle<eng::Transform> camera_;
    eng::Handle<eng::GameObject> player_;
    eng::Handle<eng::GameObject> holder_;
    eng::Handle<FPSPlayer> fpsPlayer_;
    eng::Handle<FPSRigidBodyWalker> walker_;
    eng::Handle<PlayerWeapons> weapons_;
    eng::Handle<InputControl> input_;
    eng::Handle<SmoothMouseLook> look_;
    eng::Handle<WeaponEffects> effects_;
    eng::Handle<eng::CapsuleCollider> capsule_;
    eng::Handle<eng::AudioSource> firefx_, otherfx_, aSource2_;
    eng::Handle<eng::MeshRenderer> flashRenderer_;
    eng::Handle<eng::Light> muzzleLight_;
    eng::Handle<eng::ParticleSystem> muzzleSmoke_, barrelSmoke_;

    double nextFireTime_ = 0.0, lastFireTime_ = 0.0, time_ = 0.0, oldTime_ = 0.0;
    float oldTimeStamp_ = -16.0f;  // game time oldTime was last recorded
    bool semiState_ = false, burstState_ = false, burstHold_ = false, fireModeState_ = false;
    bool cantFireState_ = true, waterFireState_ = false, audioDisabled_ = false;
    bool sprintReloadState_ = false;
    bool altSource_ = false;         // which automatic-fire source plays the next shot
    bool shotIsQuickMelee_ = false;  // the shot under way began as a quick melee strike
    int burstShotsFired_ = 0;
    int bulletsJustFired_ = 0;
    int bulletsNeeded_ = 0, bulletsReloaded_ = 0;
    int hitCount_ = 0;
    float horizontal_ = 0.0f, vertical_ = 0.0f;
    float firePitch_ = 1.0f;
    float damageAmt_ = 0.0f, rangeAmt_ = 0.0f, projectileForceAmt_ = 0.0f;
    float kickUpAmt_ = 0.0f, kickSideAmt_ = 0.0f, kickRollAmt_ = 0.0f, randZkick_ = 0.0f;
    float shotSpreadAmt_ = 0.0f;
    float muzzleLightIntensity_ = 0.0f;
    float muzzleFlashAlpha_ = 0.0f;
    float barrelSmokeStart_ = -16.0f;  // barrel smoke emits from here for barrelSmokeDuration
    float shellDueTime_ = -16.0f;      // a shell waits for its eject delay
    bool shellPending_ = false;
    bool configuredSilentShots_ = false;
    int liquidMask_ = 0;
    eng::Vector3 weaponLookDirection_{0, 0, 1};
    eng::Vector3 origin_{};
};
