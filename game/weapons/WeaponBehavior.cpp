/*
 * Runs one weapon the player carries, from the trigger to the damage it deals. Each frame Update
 * settles whether the weapon is raised, supervises reloads, then lets the draw, quick melee and
 * trigger steps ask for a shot. Fire passes every request through one gate and shot clock, then
 * starts the FireOneShot routine, which spends ammo and calls ShotRays for casts or pooled
 * projectiles. Timing rests on stamps such as shootStartTime, startTime and recoveryTime, which
 * the methods compare with the current time. ResolveReferences has to find the camera, player,
 * walker and input first, or Update does nothing.
 */
#include "game/weapons/WeaponBehavior.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/bridge/AdShow.h"
#include "game/mission/CiviliansController.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/mission/PlayerController.h"
#include "game/player/AmmoText.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/GrenadeObject.h"
#include "game/props/MineExplosion.h"
#include "game/input/InputControl.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/SmoothMouseLook.h"
#include "game/props/ObjectPool.h"
#include "game/props/ShellEjection.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponEffects.h"

using namespace eng;

namespace {
// Taken out of the mask for the second ray of a shot, so that ray can go on below the surface the
// first one struck.
constexpr int kWaterLayer = 18;
constexpr int kNpcLayer = 13;
// A stamp for "long ago". Game time starts near zero, so a test such as now < stamp + duration is
// already false for durations under 16 seconds, and no separate "never happened" flag is needed.
constexpr float kNoStamp = -16.0f;

float Now() { return static_cast<float>(Time::time()); }
float SinceLevelLoad() { return static_cast<float>(Time::timeSinceLevelLoad()); }
}  // namespace

// ---- start-up and selection ------------------------------------------------------------

void WeaponBehavior::Start() {
    // Brings the loaded values into range before the first frame. The upper bounds go through
    // max(0, ...) because std::clamp is undefined when the upper bound lies below the lower one,
    // as a negative clip size would make it.
    ResolveReferences();
    // A melee weapon spends nothing from a magazine, so it starts full and the tests for an empty
    // magazine do not hold it back.
    if (isMelee())
        bulletsLeft = bulletsPerClip;
    else
        bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
    ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(0, bulletsPerClip));
    muzzleFlashReduction = MuzzleReductionForMode(semiAuto);
    liquidMask_ = bulletMask & ~(1 << kWaterLayer);
    // One second before time zero, so a weapon with a fire interval under a second is not inside
    // its firing interval when the game begins.
    shootStartTime = -1.0f;
    shotSpreadAmt_ = shotSpread;
    // Quick melee switches silentShots on for its strike. The configured value is kept here so
    // that Fire can put it back with the next ordinary shot.
    configuredSilentShots_ = silentShots;
    // How long the weapon must have been raised after a sprint before the gate lets it fire: 0.2 s
    // with the pistol sprint pose, 0.4 s with the other.
    recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
    if (flashRenderer_) flashRenderer_->SetEnabled(false);
    if (muzzleLight_) muzzleLight_->SetEnabled(false);
}

float WeaponBehavior::MuzzleReductionForMode(bool semi) const {
    if (projectileCount > 1) return 2.0f;
    return semi ? 3.5f : 6.5f;
}

// Looks up everything the weapon works with, starting from the main camera's CameraControl. Start
// and InitializeWeapon both call it, so it must stay repeatable: animators and effects that are
// already set are kept, while the player's parts, lights, particles and audio sources are looked
// up again.
void WeaponBehavior::ResolveReferences() {
    CameraControl* cam = CameraControl::Main();
    cameraControl_ = cam;
    camera_ = cam ? cam->transform() : nullptr;
    player_ = cam ? cam->playerObj.get() : nullptr;
    holder_ = cam ? cam->weaponObj.get() : nullptr;
    if (player_) {
        fpsPlayer_ = player_->GetComponent<FPSPlayer>();
        walker_ = player_->GetComponent<FPSRigidBodyWalker>();
        input_ = player_->GetComponent<InputControl>();
        capsule_ = player_->GetComponent<CapsuleCollider>();
    }
    if (cam) look_ = cam->GetComponent<SmoothMouseLook>();
    weapons_ = GetComponentInParent<PlayerWeapons>();
    if (!weapons_ && holder_) weapons_ = holder_->GetComponent<PlayerWeapons>();
    if (!WeaponAnimatorComponent) WeaponAnimatorComponent = GetComponentInChildren<Animator>(true);
    if (!CameraAnimatorComponent && cam) CameraAnimatorComponent = cam->GetComponent<Animator>();
    if (!effects_) effects_ = FindObjectOfType<WeaponEffects>(true);
    flashRenderer_ = muzzleFlash ? muzzleFlash->GetComponent<MeshRenderer>() : nullptr;
    muzzleLight_ = muzzleLightObj ? muzzleLightObj->GetComponent<Light>() : nullptr;
    muzzleSmoke_ = muzzleSmokeParticles ? muzzleSmokeParticles->GetComponent<ParticleSystem>() : nullptr;
    barrelSmoke_ = barrelSmokeParticles ? barrelSmokeParticles->GetComponent<ParticleSystem>() : nullptr;
    // The order of the audio sources on the object matters: the first plays shots, the second
    // everything else (reload, ready, pull, click), and the third alternates with the first in
    // rapid fire. A source that is not there stays null, and the code that plays sounds checks for
    // that.
    std::vector<AudioSource*> sources = gameObject()->GetComponents<AudioSource>();
    firefx_ = sources.size() > 0 ? sources[0] : nullptr;
    otherfx_ = sources.size() > 1 ? sources[1] : nullptr;
    aSource2_ = sources.size() > 2 ? sources[2] : nullptr;
    // Only logged, not fatal: Update tests the same four references and returns at once while one
    // of them is null.
    if (!camera_ || !fpsPlayer_ || !walker_ || !input_)
        Log::Line("WeaponBehavior on " + gameObject()->name +
                  ": the main camera's CameraControl with a player (FPSPlayer, FPSRigidBodyWalker, InputControl) is missing");
}

// Prepares the weapon for being raised. Sounds, the draw state and the ammo display are reset each
// time, but the ready animation and its delay only apply during a weapon switch at least two
// seconds into the level, and only if the weapon has something to fire or reload, or is a melee
// weapon.
void WeaponBehavior::InitializeWeapon() {
    ResolveReferences();
    if (firefx_) firefx_->clip = fireSnd;
    if (aSource2_) aSource2_->clip = fireSnd;
    // Makes a pause of one fire interval enough for ShotClockAllows to restart its schedule at the
    // present time, whatever value the field held before.
    firingPauseMinimumTime = fireRate;
    CancelWeaponPull(false);
    if (fpsPlayer_ && fpsPlayer_->showAmmo)
        for (AmmoText* text : {fpsPlayer_->ammoUiObj.get(), fpsPlayer_->ammoUiObjShadow.get()})
            if (text) text->gameObject()->SetActive(!isMelee() && !unarmed);
    // A weapon used straight from the reserve, such as a thrown one, has nothing to show once the
    // reserve is empty, so the walker is told to hide it. Update repeats this test each frame.
    if (!doReload && !nonReloadWeapon && ammo <= 0 && walker_) walker_->hideWeapon = true;
    const bool switching = weapons_ && weapons_->switching;
    if ((ammo > 0 || doReload || isMelee()) && SinceLevelLoad() >= 2.0f && switching) {
        // A reload left over from before the switch must not finish now and fill the magazine, so
        // the routine is stopped and the flag cleared with it.
        StopCoroutine("Reload");
        reloading = false;
        startTime = Now();
        transform()->SetLocalRotation(Quaternion::identity());
        // A quick throw shortens the ready time by its factor, for example 0.5 s times 0.4 gives
        // 0.2 s. The flag is used up here, so the next raise takes the full time again.
        if (isOffhandThrow) {
            readyTimeAmt = readyTime * offhandThrowReadyMod;
            isOffhandThrow = false;
        } else {
            readyTimeAmt = readyTime;
        }
        PlayOther(readySnd, 1.0f, 1.0f);
        WeaponTrigger("Ready");
    }
}

bool WeaponBehavior::InFiringInterval() const { return Now() < shootStartTime + fireRate; }

// ---- the frame -------------------------------------------------------------------------

void WeaponBehavior::Update() {
    // The order of the steps below matters. Reload supervision comes before raising and lowering,
    // so a reload cancelled by a sprint lets the weapon go down in the same frame. Drawing comes
    // before the trigger, so a release that completes in this frame is also fired in it.
    if (!camera_ || !fpsPlayer_ || !walker_ || !input_) return;
    const float dt = Time::deltaTime();
    const float scale = Time::timeScale();
    // The sources follow the time scale in pitch, also while the game stands still.
    if (firefx_) firefx_->pitch = firePitch_ * scale;
    if (otherfx_) otherfx_->pitch = std::max(scale, 0.0f);
    if (aSource2_) aSource2_->pitch = firePitch_ * scale;
    // With the time scale at zero, as while the reload dialogue is up, only the pitches above are
    // updated. Timers, input and firing wait until time moves again.
    if (scale <= 0.0f || dt <= 0.0f) return;

    const float now = Now();
    const InputControl& in = *input_;
    FPSRigidBodyWalker& walker = *walker_;
    const bool fireHeld = in.fireHold;

    horizontal_ = walker.inputX;
    vertical_ = walker.inputY;
    Transform* aim = holder_ && holder_->transform()->parent() ? holder_->transform()->parent() : camera_.get();
    // The camera position cancels out again, so the result is simply the forward axis of the
    // holder's parent, or of the camera when the holder has no parent.
    Vector3 lookPoint = camera_->position() + aim->forward() * 20.0f;
    weaponLookDirection_ = (lookPoint - camera_->position()).normalized();

    // Third person shortens the ready delay to a fifth, so a weapon with a ready time of 0.5 s can
    // fire after 0.1 s.
    if (look_ && look_->thirdPerson) readyTimeAmt = readyTime * 0.2f;
    if (!doReload && !nonReloadWeapon && ammo < 1) walker.hideWeapon = true;

    // The point the tracers start from: the explicit origin if there is one, else a point
    // shotOriginDist behind the muzzle flash, else the camera. The damaging rays do not use it;
    // they start at the camera.
    if (shotOrigin)
        origin_ = shotOrigin->transform()->position();
    else if (muzzleFlash)
        origin_ = muzzleFlash->transform()->position() - muzzleFlash->transform()->forward() * shotOriginDist;
    else
        origin_ = camera_->position();

    for (AmmoText* text : {fpsPlayer_->ammoUiObj.get(), fpsPlayer_->ammoUiObjShadow.get()}) {
        if (!text) continue;
        text->ammoGui = bulletsLeft;
        text->ammoGui2 = ammo;
        if (!isMelee() && !unarmed) text->showMags = doReload;
    }

    // Comes before the return below, so a flash, light or shell already under way still finishes
    // when the player is dead or the hands are empty.
    UpdatePresentation(now);
    if (unarmed || fpsPlayer_->hitPoints < 1.0f) return;

    lastReload = now < reloadLastStartTime + reloadLastTime;
    if (doReload && !meleeActive) UpdateReloadSupervision(now, fireHeld);
    UpdateRaiseLower(now, fireHeld);

    if (!fireHeld) {
        // Despite its name, true means that the empty click may sound. Releasing the trigger sets
        // it and a click clears it, so holding the trigger on an empty weapon clicks once instead
        // of every frame.
        cantFireState_ = true;
        waterFireState_ = false;
        // Takes a reference reading of the audio clock, at most every two seconds and only with
        // the trigger up. ShotClockAllows compares against it to see whether the clock has
        // advanced. The second test takes a new reading if game time has gone back behind the
        // stamp.
        if (now - oldTimeStamp_ >= 2.0f || oldTimeStamp_ > now) {
            oldTime_ = AudioSystem::dspTime();
            oldTimeStamp_ = now;
        }
    } else if (doReload && bulletsLeft < 1 && ammo < 1 && !meleeIfNoAmmo && canShoot && cantFireState_ &&
               WeaponAnimPast(0.65f)) {
        Click();
        shooting = false;
        cantFireState_ = false;
    }

    UpdateFireMode();
    // A pause longer than the fire interval plus 0.2 s ends a string of shots, which returns
    // spread, view climb and the barrel smoke count to their starting point. At a fire rate of 0.1
    // that takes 0.3 s.
    if (now - shootStartTime > fireRate + 0.2f) bulletsJustFired_ = 0;

    // The sprint pose.
    const bool sprintPose = !canShoot && !walker.hideWeapon && !walker.crouched && !reloading && !walker.cancelSprint &&
                            walker.moving;
    // The flag makes each animation trigger go out once per change of pose. Both changes are
    // stamped on PlayerWeapons as well.
    if (sprintPose && !sprintAnimState) {
        WeaponTrigger("Sprinting");
        sprintAnimState = true;
        if (weapons_) weapons_->sprintSwitchTime = now;
    } else if (!sprintPose && sprintAnimState) {
        WeaponTrigger("SprintingReverse");
        if (weapons_) weapons_->sprintSwitchTime = now;
        sprintAnimState = false;
    }

    // Manual reload.
    if (in.reloadPress && !reloading && ammo >= 1 && doReload && bulletsLeft < bulletsPerClip &&
        now - shootStartTime > fireRate && !fireHeld) {
        // Keeps CancelReload from granting the half-finished magazine while it is set.
        // UpdateRaiseLower clears it in a frame in which the weapon is raised.
        sprintReloadState_ = true;
        StartReload();
    }

    UpdateDrawRelease(now, fireHeld);
    UpdateQuickMelee(now);
    UpdateTrigger(now, fireHeld);
}

// Decides whether the weapon is up (canShoot). Sprinting, or moving while prone, lowers it unless
// something keeps it up: crouching, aiming a gun, holding fire while not prone, a cancelled
// sprint, or a reload that may not go on during a sprint.
void WeaponBehavior::UpdateRaiseLower(float now, bool fireHeld) {
    const FPSRigidBodyWalker& w = *walker_;
    const bool zoomedGun = fpsPlayer_->zoomed && !isMelee();
    const bool lowered = (w.sprintActive || (w.prone && w.moving)) && !w.crouched && !zoomedGun &&
                         !(fireHeld && !w.prone) && !w.cancelSprint && !(reloading && !w.sprintReload);
    if (lowered) {
        canShoot = false;
        sprintState = false;
        return;
    }
    // Runs only in the first raised frame and starts the recovery delay there. Stamping it every
    // frame would push the delay ahead forever, and the gate would never open.
    if (!sprintState) {
        recoveryTime = now;
        sprintState = true;
    }
    canShoot = true;
    sprintReloadState_ = false;
}

// ---- trigger and fire gate ---------------------------------------------------------------

void WeaponBehavior::UpdateTrigger(float now, bool fireHeld) {
    // Turns the trigger into calls of Fire according to the fire mode. A weapon that fires on
    // release ignores the held trigger and waits for doReleaseFire from UpdateDrawRelease.
    // waterFireState_ blocks that release after an attempt under water, until the trigger has been
    // let go.
    const bool requested = (fireHeld && !fireOnRelease && !meleeActive) ||
                           (fireOnRelease && doReleaseFire && !waterFireState_);
    if (requested) {
        if (semiAuto) {
            if (!semiState_) {
                // Fire has to come before the flag is set, because the gate refuses a
                // semi-automatic weapon whose flag is already up. The flag is set even if the shot
                // was refused, so a press made too early is spent and the trigger must be released
                // first.
                Fire();
                semiState_ = true;
            }
        } else if (!burstFire) {
            Fire();
        } else if (!burstState_ && !burstHold_) {
            // burstState_ means a burst is running, burstHold_ that this press has already started
            // one. A burst goes on after the trigger is released, and holding the trigger does not
            // start a second one.
            burstState_ = true;
            if (burstShotsFired_ < burstShots) burstHold_ = true;
        }
    } else {
        semiState_ = false;
        burstHold_ = false;
    }
    // Calls Fire every frame while the burst lasts; the shot clock spaces the shots. FireOneShot
    // counts them, so a refused call does not use up one of the burst's rounds. Lowering,
    // reloading or switching ends the burst early.
    if (burstState_ && burstFire) {
        const bool switching = weapons_ && weapons_->switching;
        if (canShoot && !reloading && !switching && now > startTime + readyTimeAmt && burstShotsFired_ < burstShots)
            Fire();
        else
            EndBurst();
    }
    if (now - shootStartTime > 0.2f) shooting = false;
}

// Clears the count together with the state, so the next burst has its full number of shots.
// Reloading and changing the fire mode call it too.
void WeaponBehavior::EndBurst() {
    burstState_ = false;
    burstShotsFired_ = 0;
}

// Answers true when no shot may leave now. The tests run from ammo through water, reload and pose
// to timing. It is not a pure query: it can play the empty click, and the last test adjusts the
// shot schedule, so it should be called only for a real attempt to fire.
bool WeaponBehavior::FireGateRefuses(float now) {
    const FPSRigidBodyWalker& w = *walker_;
    const bool oneByOne = bulletsToReload != bulletsPerClip;
    if (!meleeActive) {
        if (doReload && bulletsLeft < 1) return true;
        if (!doReload && ammo < 1) return true;
        if (semiAuto && semiState_) return true;
    }
    const bool melee = isMelee() || meleeActive;
    // Under water a gun that cannot fire there, or that is lowered for swimming, clicks once per
    // press. Melee weapons and quick strikes are let through.
    if (w.holdingBreath && !melee && (!fireableUnderwater || w.lowerGunForSwim)) {
        if (cantFireState_) {
            Click();
            cantFireState_ = false;
            waterFireState_ = true;
        }
        return true;
    }
    // A magazine reload blocks shots until it is over. A weapon loaded in steps may interrupt once
    // it holds at least two steps' worth and the current step has ended: with one round per step
    // that means two rounds in the weapon.
    if (reloading && !meleeActive) {
        if (!oneByOne) return true;
        if (!(bulletsLeft >= 2 * bulletsToReload && StepOver(now))) return true;
    }
    if (oneByOne && doReload && bulletsLeft < 1 && !reloading && !meleeActive) return true;
    // A drawn shot that is being let go, or a quick strike, has already been committed to, so a
    // lowered weapon, a running switch or the recovery delay no longer stops it. The ready delay
    // below still applies.
    const bool pending = doReleaseFire || meleeActive;
    const bool switching = weapons_ && weapons_->switching;
    if ((!canShoot || switching) && !pending) return true;
    const bool thirdPerson = look_ && look_->thirdPerson;
    if (now <= recoveryTime + recoveryTimeAmt && !thirdPerson && !pending) return true;
    if (now <= startTime + readyTimeAmt) return true;
    // Kept last because ShotClockAllows may move nextFireTime_. Asking it before the other tests
    // had passed would shift the schedule for a shot that never leaves.
    return !ShotClockAllows(now);
}

// Carries out one accepted shot or strike: sound, schedule, the FireOneShot routine and the
// visible effects. A refused request leaves before any of that. Quick melee comes through here
// too, with meleeActive already set.
void WeaponBehavior::Fire() {
    if (!camera_ || !walker_) return;
    const float now = Now();
    if (FireGateRefuses(now)) return;

    firePitch_ = Random::Range(0.96f, 1.0f);
    const float scale = Time::timeScale();
    if (meleeActive) {
        if (firefx_ && meleeSnd) firefx_->PlayOneShot(meleeSnd, fireVol);
        silentShots = true;
    } else if (scale != 1.0f) {
        if (firefx_ && fireSnd) firefx_->PlayOneShot(fireSnd, fireVol);
    } else {
        // Gets the scheduled time of this shot, so it must be called before nextFireTime_ moves on
        // to the next one.
        PlayerAltAutoFireSources(nextFireTime_);
    }
    if (!meleeActive) silentShots = configuredSilentShots_;
    lastFireTime_ = nextFireTime_;
    // Advances from the planned time, not from the current frame, so frame jitter does not add up.
    // With a fire rate of 0.1, a shot planned for 10.00 but accepted at 9.99 still leaves the next
    // one at 10.10.
    nextFireTime_ += fireRate;

    // For a weapon loaded in steps, a shot ends the reload sequence. With the count at zero the
    // next reload loads its first step without waiting, and the cleared stamps no longer report a
    // step in progress.
    if (bulletsToReload != bulletsPerClip) {
        bulletsReloaded_ = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNoStamp;
    }
    StopCoroutine("FireOneShot");
    StartCoroutine("FireOneShot", FireOneShot());
    StopReloadForStrike();

    if (!isMelee() && !meleeActive) {
        ++bulletsJustFired_;
        MuzzFlash();
        if (spawnShell) SpawnShell();
    }
    if (!walker_->holdingObject) {
        shootStartTime = now;
        shooting = true;
        doReleaseFire = false;
    }
}

// ---- shot clock ----------------------------------------------------------------------------

bool WeaponBehavior::ShotClockAllows(float now) {
    // Chooses the clock for this shot and keeps the schedule on it. Rapid fire follows the audio
    // clock for an even rhythm; game time takes over when the interval is 0.3 s or longer, or when
    // the audio clock has stopped or not moved since the last reading.
    const double audioNow = AudioSystem::dspTime();
    const bool stalled = audioNow <= oldTime_ || !AudioSystem::clockRunning();
    if (stalled || fireRate >= 0.3f) {
        time_ = Time::time();
        if (!audioDisabled_) {
            // The two clocks have different origins, so times planned on one mean nothing on the
            // other. Zeroing them makes the pause test below plan the shot for the present time.
            lastFireTime_ = nextFireTime_ = 0.0;
            audioDisabled_ = true;
        }
    } else {
        // Coming back from game time: the two clocks differ, so the schedule starts afresh.
        if (audioDisabled_) lastFireTime_ = nextFireTime_ = 0.0;
        time_ = audioNow;
        audioDisabled_ = false;
    }
    // A hard lower limit on the spacing, whatever schedulingTime allows. With a fire rate of 0.1
    // and the last shot at 10.00, nothing passes before 10.08.
    if (time_ < lastFireTime_ + fireRate * 0.8) return false;
    // After a pause the schedule restarts at the present time. Otherwise nextFireTime_ would lie
    // far in the past and several shots could follow at once to catch up.
    if (time_ > lastFireTime_ + firingPauseMinimumTime) nextFireTime_ = time_;
    // In slow motion the interval must also have passed in game time, or a schedule on the audio
    // clock would let the weapon fire too fast for the slowed world.
    if (Time::timeScale() < 1.0f && now < shootStartTime + fireRate) return false;
    // Accepts the shot up to schedulingTime early, which leaves room to hand the sound to the
    // audio clock for its exact moment. With 0.05 and a shot planned for 10.10, frames after 10.05
    // qualify.
    return time_ > nextFireTime_ - schedulingTime;
}

// Alternates between two sources, so starting one shot does not cut off the tail of the one
// before. If the second source is missing, the first plays every shot.
void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    if (firefx_) firefx_->clip = fireSnd;
    if (aSource2_) aSource2_->clip = fireSnd;
    AudioSource* next = altSource_ ? firefx_.get() : aSource2_.get();
    if (!next) next = firefx_.get();
    if (next && fireSnd) {
        next->volume = fireVol;
        if (audioDisabled_)
            next->Play();  // no audio clock to schedule on
        else
            next->PlayScheduled(playTime);
    }
    altSource_ = !altSource_;
}

// ---- reload -----------------------------------------------------------------------------------

void WeaponBehavior::StartReload() { StartCoroutine("Reload", Reload()); }

// Stops the game by setting the time scale to zero; nothing in this class sets it back. Reload
// calls it at the start of each pass that gets beyond its checks, so a weapon loaded in steps
// shows the dialogue again for each step.
void WeaponBehavior::ShowReLoadDialogue() {
    AdShow::AdInGame();
    if (!ReLoadDialogue && PlayerController::instance) ReLoadDialogue = PlayerController::instance->ReLoadDialogue;
    if (ReLoadDialogue) ReLoadDialogue->SetActive(true);
    Time::SetTimeScale(0.0f);
}

// Moves rounds from the reserve into the magazine without changing their sum. With 10 of 30 loaded
// and 15 in reserve, 20 are needed, so the magazine ends at 25 and the reserve at 0; with 50 in
// reserve it ends at 30 and 30.
void WeaponBehavior::FillMagazine() {
    bulletsNeeded_ = bulletsPerClip - bulletsLeft;
    if (ammo >= bulletsNeeded_) {
        ammo -= bulletsNeeded_;
        bulletsLeft = bulletsPerClip;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
}

// One routine for two kinds of weapon. When bulletsToReload equals bulletsPerClip it waits
// reloadTime once and fills the magazine. Otherwise each pass loads one step and starts the
// routine again for the next, with bulletsReloaded_ carrying the progress across passes.
Routine WeaponBehavior::Reload() {
    if (meleeActive || !walker_ || walker_->hideWeapon || SinceLevelLoad() <= 2.0f || ammo < 1) co_return;
    if (walker_->sprintActive && (std::fabs(horizontal_) > 0.75f || std::fabs(vertical_) > 0.75f) &&
        !walker_->cancelSprint && !walker_->sprintReload)
        co_return;
    ShowReLoadDialogue();
    if (fpsPlayer_) fpsPlayer_->zoomed = false;
    const bool magazine = bulletsToReload == bulletsPerClip;
    if (magazine) {
        PlayOther(reloadSnd, 1.0f, 1.0f);
        const char* cam = PistolSprintAnim                                            ? "CamReloadPistol"
                          : (weaponNumber == 5 || weaponNumber == 6 || weaponNumber == 7) ? "CamReloadAK47"
                                                                                          : "CamReloadMP5";
        CameraTrigger(cam, 1.0f);
        WeaponTrigger("Reload");
    }
    reloading = true;
    reloadStartTime = Now();
    EndBurst();
    // The first step of a stepwise reload has nothing loaded yet and goes on without a wait; later
    // steps wait reloadTime each.
    if (magazine || bulletsReloaded_ > 0) co_await WaitForSeconds{reloadTime};

    if (magazine) {
        reloading = false;
        FillMagazine();
        co_return;
    }
    // Measured before this pass loads anything. With 5 of 8 loaded and one round per step, the
    // passes see 3, 2 and 1, and the pass after them sees 0, which is the one that closes the
    // reload below.
    bulletsNeeded_ = bulletsPerClip - bulletsLeft;
    // Fewer rounds are missing than a step holds, so only the gap is filled and the magazine
    // cannot overflow. With steps of two and one round missing, the reserve loses one.
    if (bulletsNeeded_ < bulletsToReload) {
        if (ammo >= bulletsNeeded_) {
            ammo -= bulletsNeeded_;
            bulletsLeft = bulletsPerClip;
            bulletsReloaded_ += bulletsToReload;
        } else {
            bulletsLeft += ammo;
            ammo = 0;
        }
    } else if (ammo >= bulletsToReload) {
        ammo -= bulletsToReload;
        bulletsLeft += bulletsToReload;
        bulletsReloaded_ += bulletsToReload;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
    // Reached with a magazine that was full when the pass began. The count goes back to zero so
    // that the next reload starts without a wait again.
    if (bulletsNeeded_ < 1) {
        reloading = false;
        bulletsReloaded_ = 0;
        co_return;
    }
    // Tests the need from before this step, so it is true while at least one further step is
    // wanted and the reserve still has rounds. It picks the animation and sound for an ordinary or
    // for the last step.
    const bool more = bulletsNeeded_ > bulletsToReload && ammo > 0;
    const bool prone = walker_ && walker_->prone;
    StartReload();  // the next step (it shows the dialogue again and waits reloadTime)
    WeaponTrigger("Reload");
    CameraTrigger("CamReloadSingle", 1.0f);
    AudioClip* sound = reloadSnd;
    if (more) {
        if (!prone) ModelTrigger("ReloadSingle");
    } else {
        sound = reloadLastSnd;
        WeaponTrigger("Neutral");
        if (!prone) {
            ModelTrigger("ReloadLast");
            if (tpShotgunAnimator) tpShotgunAnimator->SetTrigger("Pump");
        }
        reloadLastStartTime = Now();
        reloading = false;
    }
    const float scale = Time::timeScale();
    PlayOther(sound, 1.0f, Random::Range(0.95f * scale, scale));
    // The end of this step. StepOver measures from here to tell whether a shot may break in before
    // the next one.
    reloadEndTime = Now();
}

// The frame in which a step's wait runs out counts as over: the next step starts in that
// frame's routines, after this frame's checks, so with even frame steps a strict test
// would never see the gap between two steps.
bool WeaponBehavior::StepOver(float now) const { return now + 1e-3f >= reloadEndTime + reloadTime; }

// A shot or a strike ends a reload at once, and its sound with it.
void WeaponBehavior::StopReloadForStrike() {
    StopCoroutine("Reload");
    if (otherfx_ && reloading) otherfx_->Stop();
    if (otherfx_) otherfx_->clip = nullptr;
    reloading = false;
}

// Breaks off a reload when the weapon is hidden, the player runs on or fire interrupts a stepwise
// reload. Rounds loaded by earlier steps stay in the weapon; a magazine counts only if enough of
// its time has passed.
void WeaponBehavior::CancelReload(float now) {
    if (!reloading) return;
    reloading = false;
    StopCoroutine("Reload");
    const bool magazine = bulletsToReload == bulletsPerClip;
    if (!magazine) {
        bulletsReloaded_ = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = kNoStamp;
    }
    CameraTrigger("CamIdle", 1.0f);
    // Past the halfway point the magazine is granted. With a reload of 2 s begun at 10.0, breaking
    // off at 11.5 fills it and at 10.8 does not. The flag then prevents a second grant until the
    // weapon has been raised again, and the return leaves the reload sound playing.
    if (magazine && now > reloadStartTime + reloadTime * 0.5f && !sprintReloadState_) {
        FillMagazine();  // nearly done: the magazine goes in
        sprintReloadState_ = true;
        return;
    }
    if (otherfx_) otherfx_->Stop();
    if (magazine) WeaponTrigger("Reload");
}

// First cancels a reload that may not go on, then starts one by itself when the magazine is empty.
// canShoot still has last frame's value here, as UpdateRaiseLower runs afterwards.
void WeaponBehavior::UpdateReloadSupervision(float now, bool fireHeld) {
    const FPSRigidBodyWalker& w = *walker_;
    const bool oneByOne = bulletsToReload != bulletsPerClip;
    const bool runningOn = w.sprintActive && w.moving && !fireHeld && !w.cancelSprint && !w.sprintReload;
    const bool fireBreaksIn =
        oneByOne && fireHeld && bulletsReloaded_ >= 2 * bulletsToReload && StepOver(now);
    if (w.hideWeapon || runningOn || fireBreaksIn) CancelReload(now);

    const bool switching = weapons_ && weapons_->switching;
    // The automatic reload waits for the last shot's interval, the ready delay and any weapon
    // switch, so it does not cut into the animation of the shot that emptied the magazine or of
    // the raise.
    if (bulletsLeft <= 0 && now - shootStartTime > fireRate && (canShoot || w.sprintReload) && ammo > 0 &&
        !reloading && !switching && !w.hideWeapon && now > startTime + readyTimeAmt)
        StartReload();
}

// Asks for a reload from outside the usual input and tells whether one was requested. True does
// not promise a filled magazine: Reload makes its own checks and can still decline, for example in
// the first two seconds of a level or with the weapon hidden.
bool WeaponBehavior::CheckForReload() {
    if (reloading || ammo < 1 || !doReload || bulletsLeft >= bulletsPerClip) return false;
    if (Now() - shootStartTime <= fireRate || (input_ && input_->fireHold)) return false;
    sprintReloadState_ = true;
    StartReload();
    return true;
}

// ---- fire modes -----------------------------------------------------------------------------------

void WeaponBehavior::UpdateFireMode() {
    // Steps the fire mode once per press. With burstAndAuto the cycle is semi-automatic, burst,
    // automatic and back; without it the weapon toggles between semi-automatic and its other mode.
    // The button must be released before it counts again.
    const InputControl& in = *input_;
    const bool pressed = in.fireModePress || in.xboxDpadUpPress;
    const bool held = pressed || in.xboxDpadUpHold;
    if (!held) {
        fireModeState_ = true;
        return;
    }
    if (!pressed || !fireModeState_ || !canShoot || reloading || !WeaponAnimPast(0.65f)) return;
    // A running burst or a pending release belongs to the old mode and is dropped. This happens
    // even on weapons whose mode cannot be changed, since the test for that comes after it.
    EndBurst();
    doReleaseFire = false;
    if (!fireModeSelectable) return;
    if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto && !burstFire) burstFire = true;
        muzzleFlashReduction = MuzzleReductionForMode(false);
    } else {
        if (burstAndAuto && burstFire)
            burstFire = false;
        else
            semiAuto = true;
        muzzleFlashReduction = MuzzleReductionForMode(true);
    }
    fireModeState_ = false;
    Click();
}

// ---- draw and release -----------------------------------------------------------------------------

void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    // Forgets a draw in progress without firing. The hold time is cleared as well, so the next
    // draw does not inherit force or fuse time from this one.
    fireOnReleaseState = pullAnimState = releaseAnimState = false;
    fireHoldTimer = fireHoldMult = 0.0f;
    if (otherfx_) otherfx_->Stop();
    if (neutralAnim && weaponNumber != 0) WeaponTrigger("Neutral");
}

// Runs a drawn weapon or grenade through pull, hold and release. The pull starts its animation and
// builds up fireHoldMult; letting go plays the release; after releaseTime doReleaseFire is set and
// UpdateTrigger fires the shot.
void WeaponBehavior::UpdateDrawRelease(float now, bool fireHeld) {
    if (!fireOnRelease || ammo < 1 || meleeActive || walker_->holdingObject || walker_->hideWeapon) return;
    if (weapons_ && weapons_->displayingGrenade) return;
    const bool grenadeWeapon = weapons_ && weapons_->grenadeWeapon == weaponNumber;
    const bool offhand = weapons_ && weapons_->offhandThrowActive;
    const bool drawInput = (fireHeld && !offhand) || (grenadeWeapon && weapons_->pullGrenadeState);
    // A new draw has to wait until both the last shot's interval and the last release are over.
    const bool drawing = drawInput && now - shootStartTime > fireRate && now - releaseTimer > releaseTime;
    if (drawing) {
        if (fireHoldTimer < maxHoldTime) fireHoldTimer += Time::deltaTime();
        // The share of the full draw, from 0 to 1. Holding for 1 s with a maxHoldTime of 2 gives
        // 0.5, which ShotRays uses for the projectile's force and a grenade's fuse.
        fireHoldMult = std::min(1.0f, fireHoldTimer / maxHoldTime);
        if (!pullAnimState && !releaseAnimState) {
            WeaponTrigger("Pull");
            if (tpWeaponAnimType == 6 && !walker_->prone) {
                ModelTrigger("BowPull");
                if (tpBowAnimator) tpBowAnimator->SetTrigger("BowPull");
            }
            if (doCamPullAnim1) CameraTrigger("CamMeleeSwingRight", CamPullAnim1speed);
            if (doCamPullAnim2) CameraTrigger("CamSwitch", CamPullAnim2speed);
            PlayOther(pullSnd, 1.0f, 1.0f);
            pullTimer = now;
            pullAnimState = releaseAnimState = fireOnReleaseState = true;
            doReleaseFire = false;
        }
    } else if (fireOnReleaseState && now - pullTimer > pullTime && now > startTime + readyTimeAmt) {
        pullAnimState = false;
        releaseTimer = now;
        if (!reloading) {
            WeaponTrigger("Fire");
            if (tpWeaponAnimType == 7) ModelTrigger("Throw");
            if (tpBowAnimator) tpBowAnimator->SetTrigger("Release");
            if (doCamReleaseAnim1) CameraTrigger("CamMeleeSwingRight", CamReleaseAnim1speed);
            if (doCamReleaseAnim2) CameraTrigger("CamSwitch", CamReleaseAnim2speed);
        }
        fireOnReleaseState = false;
    }
    // Letting go of the grenade key ends the draw. The state is cleared after drawInput was read,
    // so the release begins in the next frame.
    if (weapons_ && grenadeWeapon && !input_->grenadeHold) weapons_->pullGrenadeState = false;
    if (!fireOnReleaseState && releaseAnimState && now - releaseTimer > releaseTime) {
        if (!reloading) doReleaseFire = true;
        if (otherfx_) otherfx_->Stop();
        releaseAnimState = false;
        // Marks the quick throw as done for PlayerWeapons, which goes back to the weapon that was
        // in hand.
        if (offhand && grenadeWeapon) weapons_->grenadeThrownState = true;
    }
}

// ---- quick melee ---------------------------------------------------------------------------------

void WeaponBehavior::UpdateQuickMelee(float now) {
    // Ends a running strike by time, then checks whether a new one may start. The strike can be
    // asked for with its own key or, with meleeIfNoAmmo, by pressing fire when both magazine and
    // reserve are empty.
    if (meleeActive && now - lastMeleeTime > meleeAttackTime) {
        meleeActive = false;
        if (bulletsToReload != bulletsPerClip) meleeBlendState = false;
    }
    if (!offhandMeleeAttack || walker_->holdingObject || walker_->hideWeapon) return;
    if (!allowDownwardMelee && look_ && look_->inputY < -70.0f) return;
    const InputControl& in = *input_;
    const bool asked = in.meleePress || (in.firePress && meleeIfNoAmmo && ammo == 0 && bulletsLeft == 0);
    if (!asked || meleeActive || now - shootStartTime <= fireRate || now - lastMeleeTime <= meleeAttackTime) return;
    // No strike during a quick throw, with a shot partly drawn, or before the weapon is ready. The
    // same goes for crawling and for a running burst, tested next.
    if ((weapons_ && weapons_->offhandThrowActive) || fireHoldMult != 0.0f || now <= startTime + readyTimeAmt) return;
    if ((walker_->prone && walker_->moving) || burstState_) return;
    // Has to be set before Fire is called, because the gate, the choice of sound and FireOneShot
    // all read it to treat the request as a strike.
    meleeActive = true;
    lastMeleeTime = now;
    meleeBlendState = true;
    // Clears the shot schedule, so the minimum spacing after the last gunshot does not hold back
    // the strike.
    lastFireTime_ = nextFireTime_ = 0.0;
    StopReloadForStrike();
    Fire();
}

// ---- one shot ----------------------------------------------------------------------------------

Routine WeaponBehavior::FireOneShot() {
    // The strike may end (meleeAttackTime) while its swing waits: the shot keeps what it began as.
    shotIsQuickMelee_ = meleeActive;
    const bool quickMelee = shotIsQuickMelee_;
    const bool melee = isMelee() || quickMelee;
    // A strike out of a sprint begins 0.15 s later, on top of the swing delay further down.
    if (quickMelee && walker_ && walker_->sprintActive) co_await WaitForSeconds{0.15f};
    // Counts flesh hits per shot. HitObject uses it to limit the impact effects when several
    // projectiles strike a body at once.
    hitCount_ = 0;
    if (!melee) {
        if (useWeaponKick) WeaponKick();
        WeaponTrigger("Fire");
        // Weapons with a magazine spend from it; the others, such as thrown ones, spend straight
        // from the reserve. The max keeps either count from going below zero.
        if (doReload)
            bulletsLeft = std::max(0, bulletsLeft - 1);
        else
            ammo = std::max(0, ammo - 1);
        if (burstFire) ++burstShotsFired_;
        ModelTrigger("Fire");
        if (tpUseShotgunAnims && tpShotgunAnimator) tpShotgunAnimator->SetTrigger("Pump");
        if (tpPistolAnimator) tpPistolAnimator->SetTrigger("Fire");
    } else {
        const bool thirdPerson = look_ && look_->thirdPerson;
        // Successive swings alternate sides through swingSide. A possible backstab always uses the
        // right swing, and the quick strike has its own animation and leaves the side as it was.
        if (!quickMelee && (swingSide || (fpsPlayer_ && fpsPlayer_->canBackstab))) {
            CameraTrigger("CamMeleeSwingRight", 1.7f);
            WeaponTrigger("MeleeSwingRight");
            ModelTrigger("SwingRight");
            swingSide = false;
        } else {
            CameraTrigger("CamMeleeSwingLeft", 1.6f);
            if (quickMelee) {
                WeaponTrigger("Melee");
                ModelTrigger("OffhandMelee");
            } else {
                WeaponTrigger("MeleeSwingLeft");
                ModelTrigger("SwingLeft");
                swingSide = true;
            }
        }
        // The hit is looked for only after this delay, when the swing should arrive, so a target
        // that has moved away by then is missed.
        const float wait = quickMelee ? offhandMeleeDelay : thirdPerson ? tpMeleeSwingDelay : meleeSwingDelay;
        if (wait > 0.0f) co_await WaitForSeconds{wait};
    }
    ShotRays();
}

// Sends out each projectile of the shot as a ray, a melee cast or a pooled object. Pool index 0
// stands for a plain ray, and a quick strike is cast even on a weapon that launches projectiles.
void WeaponBehavior::ShotRays() {
    if (!camera_) return;
    const bool quickMelee = shotIsQuickMelee_;
    const bool melee = isMelee() || quickMelee;
    const bool thirdPerson = look_ && look_->thirdPerson;
    const bool dzAiming = look_ && look_->dzAiming;
    const Vector3 camPos = camera_->position();
    const Vector3 camForward = camera_->forward();
    for (int i = 0; i < std::max(1, projectileCount); ++i) {
        Vector3 direction = SprayDirection();
        RaycastHit hit;
        if (projectilePoolIndex == 0 || quickMelee) {
            if (!melee) {
                Vector3 dir = dzAiming ? weaponLookDirection_ + direction : direction;
                if (Physics::Raycast(camPos, dir, hit, range, bulletMask)) {
                    HitObject(hit, direction, false);
                    // The shot goes on from the water surface with a mask that leaves water out,
                    // so it can reach what lies below. That second hit deals damage but shows no
                    // impact effects or marks.
                    if (hit.gameObject()->CompareTag("Water")) {
                        RaycastHit below;
                        if (Physics::Raycast(hit.point, dir, below, range, liquidMask_))
                            HitObject(below, direction, true);
                    }
                }
            } else {
                rangeAmt_ = quickMelee ? offhandMeleeRange : range;
                const float heightMod = walker_ ? walker_->playerHeightMod : 0.0f;
                // The swing is a thick cast, so the aim need not be exact: a player capsule of
                // radius 0.5 gives a sphere of 0.15.
                const float radius = 0.3f * (capsule_ ? capsule_->radius() : 0.5f);
                Vector3 castDir = thirdPerson ? camForward : weaponLookDirection_ + direction;
                // Two opposite directions can add up to almost nothing, which has no usable
                // direction once normalized, so the camera's forward axis takes over.
                if (castDir.sqrMagnitude() < 1e-8f) castDir = camForward;
                // The reach grows by half of playerHeightMod: a range of 2 with a modifier of 0.4
                // reaches 2.4. If the sphere finds nothing, a thin ray straight ahead with the
                // plain range gets a second try.
                if (Physics::SphereCast(camPos, radius, castDir.normalized(), hit,
                                        rangeAmt_ + rangeAmt_ * heightMod * 0.5f, bulletMask))
                    HitObject(hit, camForward, false);
                else if (Physics::Raycast(camPos, camForward, hit, rangeAmt_, bulletMask))
                    HitObject(hit, camForward, false);
            }
        } else if (ObjectPool::instance) {
            GameObject* proj = ObjectPool::instance->SpawnPooledObj(
                projectilePoolIndex, camPos + camForward * projSpawnForward, camera_->rotation());
            if (proj) {
                // Without this the projectile could collide with the player's own capsule as it
                // leaves.
                if (Collider* c = proj->GetComponent<Collider>(); c && capsule_)
                    Physics::IgnoreCollision(c, capsule_.get());
                if (auto* body = proj->GetComponent<Rigidbody>()) {
                    // Pooled objects are used again, so speed and spin left over from an earlier
                    // flight are cleared before the new impulse.
                    body->SetVelocity(Vector3::zero());
                    body->SetAngularVelocity(Vector3::zero());
                    // A drawn shot gains force with the hold. With a force of 20, a minimum of 5
                    // and half a draw it gets 15; a full draw gives 25.
                    projectileForceAmt_ =
                        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
                    body->AddForce((thirdPerson ? camForward : direction) * projectileForceAmt_, ForceMode::Impulse);
                    if (projRotUp > 0.0f || projRotSide > 0.0f) {
                        body->AddTorque(Vector3::up() * Random::Range(projRotSide, 1.5f * projRotSide) +
                                            camera_->right() * Random::Range(projRotUp, 1.5f * projRotUp),
                                        ForceMode::Impulse);
                    }
                }
                // With a fuse of 4 s, half a draw leaves 2.2 s and a full draw 0.2 s, the shortest
                // fuse a throw can have.
                if (auto* grenade = proj->GetComponent<GrenadeObject>())
                    grenade->fuseTimeAmt = fuseTime * (1.0f - fireHoldMult) + 0.2f;  // held longer, bursts sooner
            }
            fireHoldTimer = 0.0f;
        }
        if (useTracers && !melee) EmitTracers(direction);
    }
}

// ---- spread and hits ----------------------------------------------------------------------------

Vector3 WeaponBehavior::SprayDirection() {
    // Picks a random direction around the weapon's forward axis, or the camera's in third person.
    // With a shotSpread of 0.06 the base is 0.06 from the hip, 0.03 in selectable semi-automatic
    // mode, 0.02 when zoomed and 0.012 for both; crouching takes a quarter off.
    const float stance = walker_ && walker_->crouched ? 0.75f : 1.0f;
    const bool zoomed = fpsPlayer_ && fpsPlayer_->zoomed;
    const bool selectableSemi = fireModeSelectable && semiAuto;
    float spread;
    if (!zoomed || isMelee())
        spread = selectableSemi ? shotSpread * 0.5f : shotSpread;
    else
        spread = selectableSemi ? shotSpread / 5.0f : shotSpread / 3.0f;
    shotSpreadAmt_ = stance * spread;
    // The first shotsBeforeRecoil shots of a string spread by 1.2, the next one by 1, and
    // the spread grows from there.
    float f = 1.0f;
    // With shotsBeforeRecoil at 3 and aimDirRecoilIncrease at 2, a count of 5 gives 3 to the power
    // of 0.6, about 1.9 times the base spread. A larger aimDirRecoilIncrease makes it grow more
    // slowly.
    if (useRecoilIncrease)
        f = bulletsJustFired_ < shotsBeforeRecoil
                ? 1.2f
                : std::pow(static_cast<float>(bulletsJustFired_ + 1 - shotsBeforeRecoil), 1.2f / aimDirRecoilIncrease);
    const float r1 = Random::value(), r2 = Random::value();
    // The sideways parts are measured against a forward part of 1, so 0.06 means up to about 3.4
    // degrees on each axis. 1 - 2r turns a random value from 0 to 1 into one from 1 to -1.
    Vector3 local{f * shotSpreadAmt_ * (1.0f - 2.0f * r1), f * shotSpreadAmt_ * (1.0f - 2.0f * r2), 1.0f};
    const bool thirdPerson = look_ && look_->thirdPerson;
    Transform* basis = thirdPerson && camera_ ? camera_.get() : transform();
    return basis->TransformDirection(local);
}

// Applies one hit: a push on the body, damage, then the visible effects. isSecondCast marks the
// hit below a water surface, which stops after the damage.
void WeaponBehavior::HitObject(const RaycastHit& hit, Vector3 direction, bool isSecondCast) {
    if (!hit.collider) return;
    GameObject* go = hit.gameObject();
    // Divides by the length of the physics step, so the push does not depend on the step chosen: a
    // force of 100 is applied as 100 at a step of 0.01 s and as 50 at 0.02 s. Bodies without
    // gravity are not pushed.
    if (Rigidbody* body = hit.rigidbody; body && body->useGravity())
        body->AddForceAtPosition(direction * (static_cast<float>(force) / (Time::fixedDeltaTime() * 100.0f)),
                                 hit.point);
    damageAmt_ = shotIsQuickMelee_ ? offhandMeleeDamage : static_cast<float>(damage);
    DamageByLayer(go, direction);

    if (isSecondCast) return;
    const bool melee = isMelee() || shotIsQuickMelee_;
    const Vector3 camForward = camera_ ? camera_->forward() : Vector3::forward();
    if (go->CompareTag("Flesh")) {
        // At most three flesh effects per shot. The damage was dealt above, so projectiles beyond
        // the third still hurt. The effect is placed 0.2 toward the camera from the hit point.
        if (++hitCount_ > 3) return;
        if (effects_) effects_->ImpactEffects(hit.collider, hit.point - camForward * 0.2f, false, melee, hit.normal);
        return;
    }
    if (effects_) {
        effects_->ImpactEffects(hit.collider, hit.point, false, melee, hit.normal);
        if (!hit.collider->isTrigger()) effects_->BulletMarks(hit, melee);
    }
}

// The layer of the struck object decides which components are asked to take damage; other layers
// take none. Damageable props and NPCs also trigger the player's hit marker, while a civilian is
// hit without an amount and without a marker.
void WeaponBehavior::DamageByLayer(GameObject* go, Vector3 direction) {
    const auto hitMarker = [this] {
        if (fpsPlayer_) fpsPlayer_->UpdateHitTime();
    };
    switch (go->layer) {
        case 0: {
            // An apple tree may also be breakable; the other props are one kind each.
            auto* apple = go->GetComponent<AppleFall>();
            if (apple) apple->ApplyDamage(damageAmt_);
            bool hit = apple != nullptr;
            if (auto* crate = go->GetComponent<BreakableObject>()) {
                crate->ApplyDamage(damageAmt_);
                hit = true;
            } else if (auto* barrel = go->GetComponent<ExplosiveObject>()) {
                barrel->ApplyDamage(damageAmt_);
                hit = true;
            } else if (auto* mine = go->GetComponent<MineExplosion>()) {
                mine->ApplyDamage(damageAmt_);
                hit = true;
            }
            if (hit) hitMarker();
            break;
        }
        case 1:
            if (auto* crate = go->GetComponent<BreakableObject>()) {
                crate->ApplyDamage(damageAmt_);
                hitMarker();
            }
            break;
        case CiviliansController::kLayer:
            if (auto* civilian = go->GetComponentInParent<CiviliansController>()) civilian->ApplyDamage();
            break;
        case kNpcLayer: {
            // Only a living, thinking NPC takes damage: a body whose AI is off is dead already.
            const Vector3 from = camera_ ? camera_->position() : transform()->position();
            auto* character = go->GetComponent<CharacterDamage>();
            auto* ai = go->GetComponent<AI>();
            if (character && ai && ai->enabled()) {
                character->ApplyDamage(damageAmt_, direction, from, transform(), true, false, nullptr, 0.0f);
                hitMarker();
            }
            // A body part passes its hit on through LocationDamage and is checked against the AI
            // it belongs to, not one on the struck object itself.
            auto* part = go->GetComponent<LocationDamage>();
            if (part && part->AIComponent && part->AIComponent->enabled()) {
                part->ApplyDamage(damageAmt_, direction, from, transform(), true, false);
                hitMarker();
            }
            break;
        }
        default:
            break;
    }
}

// ---- kick -----------------------------------------------------------------------------------------

void WeaponBehavior::WeaponKick() {
    // Jolts the camera and, with view climb, shifts the player's aim through the recoil values of
    // the mouse look. Third person has neither. Aiming or lying prone gives the plain kick, other
    // stances multiply it.
    if (!camera_ || (look_ && look_->thirdPerson)) return;
    const FPSRigidBodyWalker* w = walker_.get();
    const bool zoomed = fpsPlayer_ && fpsPlayer_->zoomed;
    const bool prone = w && w->prone;
    if ((zoomed || prone) && !isMelee()) {
        kickUpAmt_ = kickUp;
        kickSideAmt_ = kickSide;
        kickRollAmt_ = kickRoll;
    } else {
        kickRollAmt_ = kickRoll * 0.5f;
        // With a kickUp of 2 this makes 3.5 from the hip and 5.5 when moving crouched. The random
        // upward kick is then between 1.5 and 2 times that, so 5.25 to 7 degrees from the hip.
        const float m = w && w->crouched && w->moving ? 2.75f : 1.75f;
        kickUpAmt_ = kickUp * m;
        kickSideAmt_ = kickSide * m;
    }
    const float side = Random::Range(-2.0f * kickSideAmt_, 2.0f * kickSideAmt_);
    const float up = Random::Range(1.5f * kickUpAmt_, 2.0f * kickUpAmt_);
    const bool dzAiming = look_ && look_->dzAiming;
    if (!dzAiming) {
        // The roll goes to either side with at least half its strength, so it never comes out near
        // zero. After the factor 1.5 and the clamp it lies between 0.75 and 1 times kickRollAmt_.
        const float roll = Random::value() < 0.5f ? Random::Range(0.5f * kickRollAmt_, kickRollAmt_)
                                                  : Random::Range(-kickRollAmt_, -0.5f * kickRollAmt_);
        randZkick_ = std::clamp(roll * 1.5f, -kickRollAmt_, kickRollAmt_);
    }
    Vector3 angles = camera_->localEulerAngles();
    kickRotation = Quaternion::Euler(angles.x - up, angles.y - side, angles.z);
    // Only a tenth of the way to the kicked rotation is taken per shot, so an upward kick of 6
    // degrees turns the camera by about 0.6.
    camera_->SetLocalRotation(Quaternion::Slerp(camera_->localRotation(), kickRotation, 0.1f));

    if (!useViewClimb || dzAiming || !look_) return;
    // Without the recoil increase each shot climbs by the same rule: an up of 4 and a viewClimbUp
    // of 1 add 0.5. viewClimbRight is a steady drift to one side, while the part from side is
    // random.
    if (!useRecoilIncrease) {
        if (viewClimbUp > 0.0f) look_->recoilY += up * 0.125f * viewClimbUp;
        if (viewClimbSide > 0.0f || viewClimbRight > 0.0f) look_->recoilX += side * 0.25f * viewClimbSide + viewClimbRight;
        return;
    }
    // The climb factor for a string of shots: fixed at 0.5 when prone and at 1.2 for the opening
    // shots, then growing with the count. For an up of 4 and a viewClimbUp of 1, the opening shots
    // add 0.1 each.
    float c;
    if (prone)
        c = 0.5f;
    else if (bulletsJustFired_ <= shotsBeforeRecoil)
        c = 1.2f;
    else
        c = std::pow(static_cast<float>(bulletsJustFired_ + 1 - shotsBeforeRecoil), 1.2f / viewKickIncrease);
    look_->recoilY += up * 0.125f * viewClimbUp * c / 6.0f;
    look_->recoilX += c * 0.5f * (side * 0.25f * viewClimbSide + viewClimbRight);
}

// ---- presentation ---------------------------------------------------------------------------------

void WeaponBehavior::EmitTracers(Vector3 direction) {
    // Draws the streak from origin_, moved tracerOffset along the shot, while the damaging ray
    // starts at the camera. The distance depends on the view, and being under water is passed on
    // with its own distance.
    if (!effects_) return;
    const bool underWater = walker_ && walker_->holdingBreath;
    const bool thirdPerson = look_ && look_->thirdPerson;
    effects_->BulletTracers(direction, origin_ + direction.normalized() * tracerOffset,
                            thirdPerson ? tracerDistTp : tracerDist, tracerSwimDist, true, underWater);
}

// Lights up flash, light and smoke for one shot. It only sets the starting values;
// UpdatePresentation fades them out frame by frame.
void WeaponBehavior::MuzzFlash() {
    const bool underWater = walker_ && walker_->holdingBreath;
    const bool thirdPerson = look_ && look_->thirdPerson;
    if (muzzleFlash && muzzActive) {
        if (MeshRenderer* r = flashRenderer_.get()) {
            Color c = underWater && weapons_ ? weapons_->waterMuzzleFlashColor : muzzleFlashColor;
            muzzleFlashAlpha_ = Random::Range(0.4f, 0.5f);
            c.a = muzzleFlashAlpha_;
            r->color = c;
            r->SetEnabled(true);
        }
        Vector3 e = muzzleFlash->transform()->localEulerAngles();
        // A random roll around the flash's own axis makes one mesh look different from shot to
        // shot.
        muzzleFlash->transform()->SetLocalEulerAngles({e.x, e.y, Random::Range(0.0f, 90.0f)});
    }
    if (!underWater && !thirdPerson)
        if (Light* l = muzzleLight_.get()) {
            muzzleLightIntensity_ = 8.0f;
            l->intensity = muzzleLightIntensity_;
            l->SetEnabled(true);
        }
    if (useBarrelSmoke && barrelSmokeShots > 0 && bulletsJustFired_ >= barrelSmokeShots) BarrelSmoke();
    if (useMuzzleSmoke)
        if (ParticleSystem* ps = muzzleSmoke_.get()) {
            ps->startColor.a = muzzleSmokeAlpha;
            ps->Emit(1);
        }
}

// Each further shot moves the start ahead again, so with shots closer together than 0.45 s the
// smoke appears only after the last of them.
void WeaponBehavior::BarrelSmoke() { barrelSmokeStart_ = Now() + 0.45f; }

// Only notes when the shell is due; UpdatePresentation ejects it. There is room for one waiting
// shell, so another shot before that moment moves its time.
void WeaponBehavior::SpawnShell() {
    shellDueTime_ = Now() + shellEjectDelay;
    shellPending_ = true;
}

// Advances what a shot has set going: flash, light, barrel smoke and the shell. The flash and
// light renderers are switched off once they have faded to zero, and the values above zero serve
// as the sign that there is something to fade.
void WeaponBehavior::UpdatePresentation(float now) {
    const float dt = Time::deltaTime();
    if (muzzleFlashAlpha_ > 0.0f)
        if (MeshRenderer* r = flashRenderer_.get()) {
            muzzleFlashAlpha_ = std::max(0.0f, muzzleFlashAlpha_ - muzzleFlashReduction * dt);
            r->color.a = muzzleFlashAlpha_;
            if (muzzleFlashAlpha_ <= 0.0f) r->SetEnabled(false);
        }
    // The light holds its full intensity for muzzleLightDelay after the shot and only then fades.
    // From 8, a reduction of 100 per second takes 0.08 s.
    if (muzzleLightIntensity_ > 0.0f && now - shootStartTime > muzzleLightDelay)
        if (Light* l = muzzleLight_.get()) {
            muzzleLightIntensity_ = std::max(0.0f, muzzleLightIntensity_ - muzzleLightReduction * dt);
            l->intensity = muzzleLightIntensity_;
            if (muzzleLightIntensity_ <= 0.0f) l->SetEnabled(false);
        }
    if (now >= barrelSmokeStart_ && now <= barrelSmokeStart_ + barrelSmokeDuration)
        if (ParticleSystem* ps = barrelSmoke_.get()) {
            if (muzzleFlash)
                barrelSmokeParticles->transform()->SetPosition(muzzleFlash->transform()->position() +
                                                               muzzleFlash->transform()->TransformDirection(barrelSmokeOffset));
            ps->Emit(1);
        }
    if (shellPending_ && now >= shellDueTime_) {
        shellPending_ = false;
        const bool zoomed = fpsPlayer_ && fpsPlayer_->zoomed;
        const bool thirdPerson = look_ && look_->thirdPerson;
        // Third person and zoom each have their own ejection point if one is set; the ordinary
        // point is the fallback for both.
        GameObject* at = thirdPerson && shellEjectPositionTP ? shellEjectPositionTP.get()
                         : zoomed && shellEjectPositionZoom  ? shellEjectPositionZoom.get()
                                                             : shellEjectPosition.get();
        if (at && ObjectPool::instance)
            if (GameObject* shell = ObjectPool::instance->SpawnPooledObj(shellRBPoolIndex, at->transform()->position(),
                                                                          at->transform()->rotation())) {
                shell->transform()->SetLocalScale(shellScale);
                if (auto* ejection = shell->GetComponent<ShellEjection>()) ejection->InitializeShell(shellDuration);
                if (auto* body = shell->GetComponent<Rigidbody>()) {
                    Transform* t = at->transform();
                    Vector3 push = t->right() * (shellSide * Random::Range(0.7f, 1.0f)) +
                                   t->up() * (shellUp * Random::Range(0.7f, 1.0f)) +
                                   t->forward() * (shellForward * Random::Range(-1.0f, 1.0f));
                    body->AddForce(push * shellForce, ForceMode::Impulse);
                    body->AddTorque(t->up() * Random::Range(-shellRotateSide, shellRotateSide) +
                                        t->right() * Random::Range(-shellRotateUp, shellRotateUp),
                                    ForceMode::Impulse);
                }
            }
    }
}

// ---- helpers ------------------------------------------------------------------------------------

bool WeaponBehavior::WeaponAnimPast(float share) const {
    // Tells whether the current animation has played beyond the given share. Without an animator
    // there is nothing to wait for, so the answer is yes and the callers are not blocked.
    if (!WeaponAnimatorComponent) return true;
    return WeaponAnimatorComponent->GetCurrentAnimatorStateInfo().normalizedTime > share;
}

// Skips an animator whose object is inactive, so the callers can send triggers without checking
// whether the weapon is shown.
void WeaponBehavior::WeaponTrigger(const char* name) const {
    if (WeaponAnimatorComponent && WeaponAnimatorComponent->gameObject()->activeInHierarchy())
        WeaponAnimatorComponent->SetTrigger(name);
}

void WeaponBehavior::CameraTrigger(const char* name, float speed) const {
    if (!CameraAnimatorComponent) return;
    // The speed belongs to the whole animator and stays until the next call, which is why each
    // caller passes its own, including 1.0 for normal speed.
    CameraAnimatorComponent->speed = speed;
    CameraAnimatorComponent->SetTrigger(name);
}

void WeaponBehavior::ModelTrigger(const char* name) const {
    if (PlayerModelAnimator && PlayerModelAnimator->gameObject()->activeInHierarchy())
        PlayerModelAnimator->SetTrigger(name);
}

// Sounds other than shots share this one source, so a new one replaces what is still playing. The
// pitch given here lasts until the next Update, which sets it from the time scale.
void WeaponBehavior::PlayOther(AudioClip* clip, float volume, float pitch) {
    if (!otherfx_ || !clip) return;
    otherfx_->clip = clip;
    otherfx_->volume = volume;
    otherfx_->pitch = pitch;
    otherfx_->Play();
}

// The sound of an empty weapon also serves as the click of the fire mode switch.
void WeaponBehavior::Click() { PlayOther(noammoSnd, 1.0f, 1.0f); }

// ---- reflection ------------------------------------------------------------------------------------

void WeaponBehavior::Reflect(TypeBuilder<WeaponBehavior>& t) {
    using W = WeaponBehavior;
    // Lists the fields that can be set from outside by name. Two of them are replaced at run time
    // whatever they are set to: Start derives muzzleFlashReduction from the fire mode, and
    // InitializeWeapon sets firingPauseMinimumTime to fireRate. Counts such as ammo and
    // bulletsLeft are clamped in Start.
    t.Field("weaponNumber", &W::weaponNumber)
        .Field("haveWeapon", &W::haveWeapon)
        .Field("cycleSelect", &W::cycleSelect)
        .Field("droppable", &W::droppable)
        .Field("addsToTotalWeaps", &W::addsToTotalWeaps)
        .Field("dropWillDupe", &W::dropWillDupe)
        .Field("unarmed", &W::unarmed)
        .Field("ammo", &W::ammo)
        .Field("bulletsLeft", &W::bulletsLeft)
        .Field("bulletsPerClip", &W::bulletsPerClip)
        .Field("bulletsToReload", &W::bulletsToReload)
        .Field("maxAmmo", &W::maxAmmo)
        .Field("doReload", &W::doReload)
        .Field("nonReloadWeapon", &W::nonReloadWeapon)
        .Field("weaponDropObj", &W::weaponDropObj)
        .Field("fireRate", &W::fireRate)
        .Field("semiAuto", &W::semiAuto)
        .Field("burstFire", &W::burstFire)
        .Field("burstAndAuto", &W::burstAndAuto)
        .Field("burstShots", &W::burstShots)
        .Field("fireModeSelectable", &W::fireModeSelectable)
        .Field("silentShots", &W::silentShots)
        .Field("fireableUnderwater", &W::fireableUnderwater)
        .Field("readyTime", &W::readyTime)
        .Field("offhandThrowReadyMod", &W::offhandThrowReadyMod)
        .Field("reloadTime", &W::reloadTime)
        .Field("reloadLastTime", &W::reloadLastTime)
        .Field("schedulingTime", &W::schedulingTime)
        .Field("firingPauseMinimumTime", &W::firingPauseMinimumTime)
        .Field("fireOnRelease", &W::fireOnRelease)
        .Field("pullTime", &W::pullTime)
        .Field("releaseTime", &W::releaseTime)
        .Field("maxHoldTime", &W::maxHoldTime)
        .Field("doCamPullAnim1", &W::doCamPullAnim1)
        .Field("doCamPullAnim2", &W::doCamPullAnim2)
        .Field("doCamReleaseAnim1", &W::doCamReleaseAnim1)
        .Field("doCamReleaseAnim2", &W::doCamReleaseAnim2)
        .Field("CamPullAnim1speed", &W::CamPullAnim1speed)
        .Field("CamPullAnim2speed", &W::CamPullAnim2speed)
        .Field("CamReleaseAnim1speed", &W::CamReleaseAnim1speed)
        .Field("CamReleaseAnim2speed", &W::CamReleaseAnim2speed)
        .Field("meleeSwingDelay", &W::meleeSwingDelay)
        .Field("tpMeleeSwingDelay", &W::tpMeleeSwingDelay)
        .Field("swingSide", &W::swingSide)
        .Field("offhandMeleeAttack", &W::offhandMeleeAttack)
        .Field("meleeAttackTime", &W::meleeAttackTime)
        .Field("allowDownwardMelee", &W::allowDownwardMelee)
        .Field("meleeIfNoAmmo", &W::meleeIfNoAmmo)
        .Field("damage", &W::damage)
        .Field("force", &W::force)
        .Field("range", &W::range)
        .Field("offhandMeleeDamage", &W::offhandMeleeDamage)
        .Field("offhandMeleeRange", &W::offhandMeleeRange)
        .Field("offhandMeleeDelay", &W::offhandMeleeDelay)
        .Field("projectileCount", &W::projectileCount)
        .Field("projectilePoolIndex", &W::projectilePoolIndex)
        .Field("projSpawnForward", &W::projSpawnForward)
        .Field("projectileForce", &W::projectileForce)
        .Field("pullProjectileForce", &W::pullProjectileForce)
        .Field("minimumProjForce", &W::minimumProjForce)
        .Field("projRotUp", &W::projRotUp)
        .Field("projRotSide", &W::projRotSide)
        .Field("fuseTime", &W::fuseTime)
        .Field("damageAdd", &W::damageAdd)
        .Field("bulletMask", &W::bulletMask)
        .Field("shotSpread", &W::shotSpread)
        .Field("useRecoilIncrease", &W::useRecoilIncrease)
        .Field("shotsBeforeRecoil", &W::shotsBeforeRecoil)
        .Field("aimDirRecoilIncrease", &W::aimDirRecoilIncrease)
        .Field("viewKickIncrease", &W::viewKickIncrease)
        .Field("useWeaponKick", &W::useWeaponKick)
        .Field("kickUp", &W::kickUp)
        .Field("kickSide", &W::kickSide)
        .Field("kickRoll", &W::kickRoll)
        .Field("useViewClimb", &W::useViewClimb)
        .Field("viewClimbUp", &W::viewClimbUp)
        .Field("viewClimbSide", &W::viewClimbSide)
        .Field("viewClimbRight", &W::viewClimbRight)
        .Field("muzzleFlash", &W::muzzleFlash)
        .Field("muzzleFlashColor", &W::muzzleFlashColor)
        .Field("muzzleFlashReduction", &W::muzzleFlashReduction)
        .Field("muzzleLightObj", &W::muzzleLightObj)
        .Field("muzzleLightDelay", &W::muzzleLightDelay)
        .Field("muzzleLightReduction", &W::muzzleLightReduction)
        .Field("muzzActive", &W::muzzActive)
        .Field("shotOrigin", &W::shotOrigin)
        .Field("shotOriginDist", &W::shotOriginDist)
        .Field("useBarrelSmoke", &W::useBarrelSmoke)
        .Field("barrelSmokeShots", &W::barrelSmokeShots)
        .Field("smokeForward", &W::smokeForward)
        .Field("barrelSmokeDuration", &W::barrelSmokeDuration)
        .Field("barrelSmokeParticles", &W::barrelSmokeParticles)
        .Field("barrelSmokeOffset", &W::barrelSmokeOffset)
        .Field("useMuzzleSmoke", &W::useMuzzleSmoke)
        .Field("muzzleSmokeParticles", &W::muzzleSmokeParticles)
        .Field("muzzleSmokeAlpha", &W::muzzleSmokeAlpha)
        .Field("useTracers", &W::useTracers)
        .Field("tracerOffset", &W::tracerOffset)
        .Field("tracerDist", &W::tracerDist)
        .Field("tracerSwimDist", &W::tracerSwimDist)
        .Field("tracerDistTp", &W::tracerDistTp)
        .Field("spawnShell", &W::spawnShell)
        .Field("shellRBPoolIndex", &W::shellRBPoolIndex)
        .Field("shellEjectPosition", &W::shellEjectPosition)
        .Field("shellEjectPositionZoom", &W::shellEjectPositionZoom)
        .Field("shellEjectPositionTP", &W::shellEjectPositionTP)
        .Field("shellScale", &W::shellScale)
        .Field("shellEjectDelay", &W::shellEjectDelay)
        .Field("shellForce", &W::shellForce)
        .Field("shellUp", &W::shellUp)
        .Field("shellSide", &W::shellSide)
        .Field("shellForward", &W::shellForward)
        .Field("shellRotateUp", &W::shellRotateUp)
        .Field("shellRotateSide", &W::shellRotateSide)
        .Field("shellDuration", &W::shellDuration)
        .Field("useLight", &W::useLight)
        .Field("lightOn", &W::lightOn)
        .Field("spot", &W::spot)
        .Field("point", &W::point)
        .Field("lightConeMesh", &W::lightConeMesh)
        .Field("pointRange2Cam", &W::pointRange2Cam)
        .Field("pointRange1Cam", &W::pointRange1Cam)
        .Field("shadeWeapon", &W::shadeWeapon)
        .Field("manualShadingMode", &W::manualShadingMode)
        .Field("shaded", &W::shaded)
        .Field("canZoom", &W::canZoom)
        .Field("canJumpZoom", &W::canJumpZoom)
        .Field("zoomFOV", &W::zoomFOV)
        .Field("zoomFOVDz", &W::zoomFOVDz)
        .Field("zoomSensitivity", &W::zoomSensitivity)
        .Field("showAimingCrosshair", &W::showAimingCrosshair)
        .Field("showZoomedCrosshair", &W::showZoomedCrosshair)
        .Field("zoomIsBlock", &W::zoomIsBlock)
        .Field("blockDefenseAmt", &W::blockDefenseAmt)
        .Field("blockCoverage", &W::blockCoverage)
        .Field("onlyBlockMelee", &W::onlyBlockMelee)
        .Field("hitCancelsBlock", &W::hitCancelsBlock)
        .Field("slomoBackstab", &W::slomoBackstab)
        .Field("tpWeaponAnimType", &W::tpWeaponAnimType)
        .Field("tpUseShotgunAnims", &W::tpUseShotgunAnims)
        .Field("tpOffhandMeleeIsBash", &W::tpOffhandMeleeIsBash)
        .Field("tpSwingTimeL", &W::tpSwingTimeL)
        .Field("tpSwingTimeR", &W::tpSwingTimeR)
        .Field("PistolSprintAnim", &W::PistolSprintAnim)
        .Field("verticalWeapon", &W::verticalWeapon)
        .Field("fireSnd", &W::fireSnd)
        .Field("meleeSnd", &W::meleeSnd)
        .Field("reloadSnd", &W::reloadSnd)
        .Field("reloadLastSnd", &W::reloadLastSnd)
        .Field("noammoSnd", &W::noammoSnd)
        .Field("readySnd", &W::readySnd)
        .Field("pullSnd", &W::pullSnd)
        .Field("blockSound", &W::blockSound)
        .Field("fireVol", &W::fireVol)
        .Field("ReLoadDialogue", &W::ReLoadDialogue)
        .Field("WeaponAnimatorComponent", &W::WeaponAnimatorComponent)
        .Field("CameraAnimatorComponent", &W::CameraAnimatorComponent)
        .Field("PlayerModelAnimator", &W::PlayerModelAnimator)
        .Field("tpShotgunAnimator", &W::tpShotgunAnimator)
        .Field("tpPistolAnimator", &W::tpPistolAnimator)
        .Field("tpBowAnimator", &W::tpBowAnimator);
}
