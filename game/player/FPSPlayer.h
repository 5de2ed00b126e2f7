#pragma once
// FPSPlayer: the first-person player's vitals and the player-side state the weapons and
// locomotion consult each frame.
//
//   health     hitPoints by the chosen character; every hit goes through ApplyDamage
//              (blocking, pain flash, pain sound, camera kick, read-out colour); healing,
//              regeneration, hunger and thirst go through HealPlayer
//   death      below 1 hit point: the screen fades to black over 1.2 s and the mission
//              fails with "You Die." (LevelLoadFade)
//   per frame  pause, bullet time, regeneration, hunger, thirst, aiming (tap toggles,
//              hold aims while held), hit marker, crosshair, the use ray
//
// It sits on the player object beside InputControl and FPSRigidBodyWalker; the weapon
// holder (PlayerWeapons) is found through the main camera's CameraControl.
#include <string>

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/AmmoText.h"
#include "game/player/WarmupText.h"
#include "game/player/WaveText.h"

class InputControl;
class FPSRigidBodyWalker;
class CameraControl;
class PlayerWeapons;
class LevelLoadFade;
class PainFade;
class SmoothMouseLook;

class FPSPlayer : public eng::Component {
public:
    FPSPlayer() { SetPhases(eng::Phase::Update); }

    // ---- vitals
    float hitPoints = 100.0f;
    float maximumHitPoints = 200.0f;
    bool showHealth = true, showAmmo = true;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f, healthRegenDelay = 7.0f, healthRegenRate = 25.0f;
    bool usePlayerHunger = false;
    float maxHungerPoints = 100.0f, hungerInterval = 7.0f, hungerPoints = 0.0f;
    float starveInterval = 3.0f, starveDmgAmt = -5.0f;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100.0f, thirstInterval = 7.0f, thirstPoints = 0.0f;
    float thirstDmgInterval = 3.0f, thirstDmgAmt = -5.0f;
    // ---- slow motion
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f;
    float sloMoMoveSpeed = 2.0f;
    bool bulletTimeActive = false;
    // ---- feedback
    float painScreenKickAmt = 0.016f;
    bool blockState = false;
    float blockAngle = 0.0f;
    // ---- aiming, crosshair, use
    bool zoomed = false;
    float zoomStart = -2.0f, zoomEnd = 0.0f, zoomStopTime = 0.0f;
    bool zoomStartState = false, zoomEndState = false, zoomBtnState = true;
    bool crosshairEnabled = true, crosshairVisibleState = true, crosshairTextureState = false, useSwapReticle = true;
    float hitTime = -10.0f;
    bool hitMarkerState = false;
    float reachDistance = 2.1f;
    int rayMask = ~((1 << 2) | (1 << 11) | (1 << 18) | (1 << 20));
    float usePressTime = 0.0f, useReleaseTime = 0.0f;
    bool useState = false, pressButtonUpState = false, pickUpBtnState = true;
    eng::Handle<eng::GameObject> objToPickup;
    bool canBackstab = false;
    float moveCommandedTime = 0.0f;
    bool restarting = false;
    bool paused = false;
    float pauseTime = 0.0f;
    bool menuDisplayed = false;
    float menuTime = 0.0f;
    bool pauseHidesCursor = true;
    bool removePrefabRoot = true;  // the rig's holder object dissolves at start
    bool showHelpText = false;

    // ---- clips (all optional)
    eng::AudioClip* painLittle = nullptr;
    eng::AudioClip* painBig = nullptr;
    eng::AudioClip* painDrown = nullptr;
    eng::AudioClip* gasp = nullptr;
    eng::AudioClip* catchBreath = nullptr;
    eng::AudioClip* die = nullptr;
    eng::AudioClip* dieDrown = nullptr;
    eng::AudioClip* jumpfx = nullptr;
    eng::AudioClip* enterBulletTimeFx = nullptr;
    eng::AudioClip* exitBulletTimeFx = nullptr;
    eng::AudioClip* hitMarker = nullptr;

    // ---- scene references
    eng::Handle<eng::GameObject> painFadeObj;      // with PainFade and its image
    eng::Handle<eng::GameObject> levelLoadFadeObj;  // with LevelLoadFade
    eng::Handle<eng::UIImage> crosshairObj, hitmarkerObj;
    eng::Handle<eng::Text> healthUiObj, healthUiObjShadow;
    eng::Handle<AmmoText> ammoUiObj, ammoUiObjShadow;  // written by the weapon in hand
    // Wave mode's read-outs, shown only when "Game Type" is 2; the wave manager writes them.
    eng::Handle<WaveText> waveUiObj, waveUiObjShadow;
    eng::Handle<WarmupText> warmupUiObj, warmupUiObjShadow;
    eng::Handle<eng::Text> hungerUiObj, hungerUiObjShadow;
    eng::Handle<eng::Text> thirstUiObj, thirstUiObjShadow;
    eng::Handle<eng::GameObject> helpTextObj;

    // ---- operations
    void ApplyDamage(float damage, eng::Transform* attacker = nullptr, bool isMeleeAttack = false);
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    void UpdateHunger(float amount);
    void UpdateThirst(float amount);
    void ActivateBulletTime(float duration);
    void UpdateHitTime();
    void RestartMap();
    bool dead() const { return dead_; }

    // What the last hit chose, for the feedback tests: 0 none, 1 small, 2 big, 3 drowning.
    int lastPainSound() const { return lastPainSound_; }
    // Health rounded for the read-outs, halves to the even neighbour.
    static std::string RoundedText(float value);
    // The read-out colour for a health value: red at 25 or less, yellow at 40 or less.
    static eng::Color HealthColor(float value, eng::Color normal);

    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<FPSPlayer>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Die();
    void ShowVitals();
    void ShowMeter(float value, eng::Text* label, eng::Text* shadow);
    void PainFlash(eng::Color color);
    void PlayFx(eng::AudioClip* clip);
    void UpdateAiming(float now);
    void UpdateUseRay(float now);
    void CommandNpcs(eng::GameObject* under, float now);
    eng::Routine BulletTimeRoutine(float duration);

    eng::Handle<InputControl> input_;
    eng::Handle<FPSRigidBodyWalker> walker_;
    eng::Handle<CameraControl> camera_;
    eng::Handle<SmoothMouseLook> look_;
    eng::Handle<PlayerWeapons> weapons_;
    eng::Handle<LevelLoadFade> levelFade_;
    eng::Handle<PainFade> painFade_;
    eng::Handle<eng::AudioSource> otherfx, hitmarkfx;
    eng::Color PainColor{1, 0, 0, 0.4f}, painFadeColor{};
    eng::Color healthColor_ = eng::Color::white();
    float timeLastDamaged = 0.0f;
    float lastHungerTime = 0.0f, lastStarveTime = 0.0f;
    float lastThirstTime = 0.0f, lastThirstDmgTime = 0.0f;
    float initialFixedTime = 0.02f;
    float gotHitTimer = -1.0f;
    float zoomDelay = 0.4f;
    float bulletTimeStart_ = 0.0f;
    bool bulletFxState_ = false;  // the enter sound played for this slow motion
    bool hitMarkerPlayed_ = false;
    float crosshairHiddenUntil_ = 0.0f;
    int lastPainSound_ = 0;
    bool dead_ = false;
    eng::Handle<eng::GameObject> useTarget_;  // under the crosshair when use went down
    eng::Handle<eng::GameObject> npcManager_;  // the scene's NPC registry, for move orders
};
