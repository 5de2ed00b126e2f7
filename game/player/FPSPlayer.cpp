/*
 * Keeps the player's vitals and runs the player's frame: pause, slow motion, regeneration, hunger,
 * thirst, aiming, hit marker, crosshair and use ray. Start finds the camera, weapons, walker and
 * HUD objects that the other methods work through. Damage and healing meet in hitPoints, where a
 * value below 1 means dead, and Die lets the failure sequence run once however it is reached. Slow
 * motion is requested through bulletTimeActive, and Update eases the time scale towards it. The
 * order inside Update counts, since later steps read what earlier ones set.
 */
#include "game/player/FPSPlayer.h"

#include <cmath>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/input/InputControl.h"
#include "game/mission/PlayerController.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/PainFade.h"
#include "game/player/SmoothMouseLook.h"
#include "game/scenes/LevelLoadFade.h"
#include "game/state/Constants.h"
#include "game/state/GameMode.h"
#include "game/weapons/HeldWeapon.h"
#include "game/weapons/PlayerWeapons.h"

using namespace eng;

namespace {
constexpr float kPainFadeTime = 0.75f;
constexpr float kUseTapTime = 0.4f;
const Color kRed{1, 0, 0, 1};
const Color kYellow{1, 0.92f, 0.016f, 1};

float Now() { return static_cast<float>(Time::time()); }
}  // namespace

// ---- read-outs ------------------------------------------------------------------------------

std::string FPSPlayer::RoundedText(float value) {
    // nearbyint follows the current rounding mode, which is to nearest, halves to even.
    return std::to_string(static_cast<long long>(std::nearbyint(value)));
}

// Both limits are inclusive: 25 is red, 26 and 40 are yellow, 41 has the normal colour.
Color FPSPlayer::HealthColor(float value, Color normal) {
    if (value <= 25.0f) return kRed;
    if (value <= 40.0f) return kYellow;
    return normal;
}

// Serves health, hunger and thirst alike, so all three use the health label's original colour as
// their normal one. The shadow takes the text but keeps its own colour.
void FPSPlayer::ShowMeter(float value, Text* label, Text* shadow) {
    std::string text = RoundedText(value);
    if (label) {
        label->text = text;
        label->color = HealthColor(value, healthColor_);
    }
    if (shadow) shadow->text = text;
}

void FPSPlayer::ShowVitals() { ShowMeter(hitPoints, healthUiObj.get(), healthUiObjShadow.get()); }

// ---- start ----------------------------------------------------------------------------------

void FPSPlayer::Start() {
    // The rig arrives as one prefab; its parts live at the top of the scene from here on.
    if (removePrefabRoot) {
        if (Transform* holder = transform()->parent()) {
            GameObject* root = holder->gameObject();
            // This object is itself a child of the holder, so the children must be detached first
            // or destroying the root would take the whole rig with it.
            holder->DetachChildren();
            Destroy(root);
        }
    }
    camera_ = CameraControl::Main();
    // The mouse look and the weapons are reached through the main camera; without one both stay
    // empty, and the code that uses them has to test for that.
    if (camera_) {
        look_ = camera_->GetComponent<SmoothMouseLook>();
        if (camera_->weaponObj) weapons_ = camera_->weaponObj->GetComponent<PlayerWeapons>();
    }
    input_ = GetComponent<InputControl>();
    walker_ = GetComponent<FPSRigidBodyWalker>();
    npcManager_ = GameObject::Find("NPC Manager");
    // The first audio source plays the effects, the second the hit marker; both flat.
    int n = 0;
    for (const auto& c : gameObject()->components())
        if (auto* s = dynamic_cast<AudioSource*>(c.get())) {
            s->spatialBlend = 0.0f;
            if (n == 0) otherfx = s;
            else if (n == 1) hitmarkfx = s;
            ++n;
        }
    if (painFadeObj) {
        painFade_ = painFadeObj->GetComponent<PainFade>();
        if (auto* img = painFadeObj->GetComponent<UIImage>()) PainColor = img->color;
        painFadeObj->SetActive(false);
    }
    // A pause or slow motion before this point may have left the scale changed. The fixed step
    // read next is the full-speed base that Update multiplies by the time scale.
    Time::SetTimeScale(1.0f);
    initialFixedTime = Time::fixedDeltaTime();
    // Each pair of layers stops colliding with each other; {12, 12} makes a layer ignore itself.
    // Layer 13 is the one CommandNpcs accepts as NPCs.
    for (auto [a, b] : {std::pair{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}})
        Physics::IgnoreLayerCollision(a, b, true);
    if (levelLoadFadeObj) levelFade_ = levelLoadFadeObj->GetComponent<LevelLoadFade>();
    if (levelFade_) levelFade_->FadeAndLoadLevel(Color::black(), 1.5f, true);
    if (helpTextObj) helpTextObj->SetActive(showHelpText);
    const bool waveMode = GameMode::WaveMode();
    for (Component* readOut : {static_cast<Component*>(waveUiObj.get()), static_cast<Component*>(waveUiObjShadow.get()),
                               static_cast<Component*>(warmupUiObj.get()), static_cast<Component*>(warmupUiObjShadow.get())})
        if (readOut) readOut->gameObject()->SetActive(waveMode);
    if (hitmarkerObj) hitmarkerObj->gameObject()->SetActive(false);
    if (healthUiObj) {
        // Read before ShowVitals at the end of Start, which may already turn the label red or
        // yellow.
        healthColor_ = healthUiObj->color;
        healthUiObj->gameObject()->SetActive(showHealth);
    }
    if (healthUiObjShadow) healthUiObjShadow->gameObject()->SetActive(showHealth);
    for (Text* t : {hungerUiObj.get(), hungerUiObjShadow.get()})
        if (t) t->gameObject()->SetActive(usePlayerHunger);
    for (Text* t : {thirstUiObj.get(), thirstUiObjShadow.get()})
        if (t) t->gameObject()->SetActive(usePlayerThirst);
    // Characters 0 to 2 replace the hit points set in content; another selection keeps them.
    switch (Constants::selectedCharacter) {
        case 0: hitPoints = 200; break;
        case 1: hitPoints = 500; break;
        case 2: hitPoints = 700; break;
        default: break;
    }
    ShowVitals();
}

// Update no longer runs to decide who owns the pointer, so it is released here.
void FPSPlayer::OnDisable() { Input::SetCursorLocked(false); }

// ---- damage and healing ---------------------------------------------------------------------

void FPSPlayer::PlayFx(AudioClip* clip) {
    if (clip && otherfx) otherfx->PlayOneShot(clip);
}

void FPSPlayer::PainFlash(Color color) {
    if (!painFade_) return;
    painFade_->FadeIn(color, kPainFadeTime);
}

// Takes a hit in a fixed order: blocking first, then the loss of points, the flash, the sound, the
// view kick and finally death. The later steps depend on the damage left after the block and on
// blockState, so moving the block test would change them all.
void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    // Already dead: the hit has no further effect, apart from clearing a leftover below 1 when
    // negative health is not to be shown.
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    float now = Now();
    HeldWeapon* weapon = weapons_ ? weapons_->CurrentWeapon() : nullptr;
    if (attacker && weapon && weapon->ZoomIsBlock() && weapon->BlockDefense() > 0 && zoomed &&
        (!weapon->OnlyBlocksMelee() || isMeleeAttack) && !weapon->InFiringInterval()) {
        Vector3 toAttacker = (attacker->position() - transform()->position()).normalized();
        Vector3 facing = camera_ ? camera_->transform()->forward() : transform()->forward();
        // The dot product of two unit vectors is the cosine of the angle between them: 1 straight
        // ahead, 0 at the side, -1 behind. A coverage of 0.5 therefore blocks attackers within 60
        // degrees of the view direction.
        blockAngle = Vector3::Dot(toAttacker, facing);
        if (blockAngle > weapon->BlockCoverage()) {
            PlayFx(weapon->BlockSound());
            // A defence of 0.8 turns 50 damage into 10.
            damage *= 1.0f - weapon->BlockDefense();
            blockState = true;
        }
    }
    // Restarts the regeneration delay, even for a blocked hit or an invulnerable player.
    timeLastDamaged = now;
    // Invulnerability spares only the points; the flash, sound and kick below still happen.
    if (!invulnerable) hitPoints -= damage;
    ShowVitals();

    if (!blockState) {
        painFadeColor = PainColor;
        painFadeColor.a = PainColor.a + Random::value() * 0.1f;
        PainFlash(painFadeColor);
    }

    // Records which sound this hit played: 0 none, 1 little, 2 big, 3 drowning.
    lastPainSound_ = 0;
    bool underWater = walker_ && walker_->holdingBreath;
    if (underWater) {
        // Both kinds of pain sound share gotHitTimer, which keeps them at least half a second
        // apart under rapid hits.
        if (now > gotHitTimer && painDrown) {
            PlayFx(painDrown);
            lastPainSound_ = 3;
            gotHitTimer = now + Random::Range(0.5f, 0.75f);
        }
    } else if (!blockState && now > gotHitTimer && painBig && painLittle) {
        // Uses the damage after blocking and the points after the loss, so a hit of 10 that leaves
        // 35 still plays the big sound.
        bool big = damage > 30.0f || hitPoints < 40.0f;
        PlayFx(big ? painBig : painLittle);
        lastPainSound_ = big ? 2 : 1;
        gotHitTimer = now + Random::Range(0.5f, 0.75f);
    }

    // The view jerks away from the hit, never by less than 50 on an axis that moves.
    if (camera_ && !(look_ && look_->thirdPerson)) {
        // Small turns are pushed out to 50: 30 becomes 50, -7 becomes -50, while 70 stays. Zero is
        // left alone, so an axis may not move at all.
        auto kick = [] {
            int v = Random::Range(-99, 101);
            if (v >= 1 && v <= 49) return 50;
            if (v <= -1 && v >= -49) return -50;
            return v;
        };
        float kx = static_cast<float>(kick()), ky = static_cast<float>(kick());
        Transform* cam = camera_->transform();
        Vector3 e = cam->localEulerAngles();
        Quaternion target = Quaternion::Euler(e.x - kx, e.y - ky, e.z);
        // The amount is the fraction of the full turn that is applied. With painScreenKickAmt at
        // 10, a hit of 9 gives 0.09 and a hit of 20 gives 0.2, which the clamp below cuts to 0.15.
        // Aiming down sights divides it by three before the clamp, and a block replaces it with a
        // small fixed value.
        float amount = damage / (painScreenKickAmt * 10.0f);
        if (zoomed && weapon && !weapon->ZoomIsBlock()) amount /= 3.0f;
        if (blockState) amount = 0.025f;
        amount = Mathf::Clamp(amount, 0.0f, 0.15f);
        cam->SetLocalRotation(Quaternion::Slerp(cam->localRotation(), target, amount));
    }

    // Done after every use of blockState above. If the hit breaks the block, blockState stays set
    // and keeps UpdateAiming from raising the weapon again until the button is released; otherwise
    // it is cleared so that the next hit is judged afresh.
    if (weapon && weapon->ZoomIsBlock()) {
        if (weapon->HitCancelsBlock()) zoomed = false;
        else blockState = false;
    }
    if (hitPoints < 1.0f) Die();
    // The HUD health bar belongs to the rig controller (it sets the bar's maximum at start).
    if (PlayerController* rig = PlayerController::instance; rig && rig->healthSlider)
        rig->healthSlider->SetValueWithoutNotify(hitPoints);
}

// Adds points up to the maximum; the dead cannot be healed. A negative amount is a loss: with
// isHungryThirsty it is subtracted directly, without pain sound, view kick or blocking, and
// otherwise -5 becomes an ApplyDamage call for 5.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1.0f) return;
    if (hitPoints + healAmt > maximumHitPoints) hitPoints = maximumHitPoints;
    else if (healAmt >= 0.0f || isHungryThirsty) hitPoints += healAmt;
    else ApplyDamage(-healAmt, nullptr, false);
    ShowVitals();
}

// Points count upwards from 0 to the maximum, where starving begins, so a negative amount relieves
// hunger. Every call also restarts the interval until Update adds the next point.
void FPSPlayer::UpdateHunger(float amount) {
    if (hitPoints < 1.0f) return;
    hungerPoints = Mathf::Clamp(std::min(hungerPoints + amount, maxHungerPoints), 0.0f, maxHungerPoints);
    ShowMeter(hungerPoints, hungerUiObj.get(), hungerUiObjShadow.get());
    lastHungerTime = Now();
}

void FPSPlayer::UpdateThirst(float amount) {
    if (hitPoints < 1.0f) return;
    thirstPoints = Mathf::Clamp(std::min(thirstPoints + amount, maxThirstPoints), 0.0f, maxThirstPoints);
    ShowMeter(thirstPoints, thirstUiObj.get(), thirstUiObjShadow.get());
    // As with hunger, the wait for the next point starts over from here.
    lastThirstTime = Now();
}

void FPSPlayer::Die() {
    // Death can be reported from ApplyDamage, from starving or thirst in Update and by message, so
    // repeated calls must do nothing.
    if (dead_) return;
    dead_ = true;
    // Lets Update ease time back to normal speed where slow motion is allowed.
    bulletTimeActive = false;
    PlayFx(walker_ && walker_->drowning ? dieDrown : die);
    if (walker_) walker_->StopInput();
    if (levelFade_) {
        // The fade begun in Start may still be running and would compete with this one.
        levelFade_->StopAllCoroutines();
        levelFade_->FadeAndLoadLevel(Color::black(), 1.2f, false);
    } else if (LevelLoadFade::missionFailed) {
        LevelLoadFade::missionFailed("You Die.");
    }
}

void FPSPlayer::RestartMap() {
    Time::SetTimeScale(1.0f);
    if (levelFade_) {
        levelFade_->StopAllCoroutines();
        levelFade_->FadeAndLoadLevel(Color::black(), 1.2f, false);
    }
    // Keeps Update's slow-motion step from changing the time scale again, and makes it release the
    // pointer.
    restarting = true;
    if (walker_) walker_->StopInput();
}

// Update shows the hit marker for 0.3 s from this time.
void FPSPlayer::UpdateHitTime() { hitTime = Now(); }

void FPSPlayer::ActivateBulletTime(float duration) {
    // A request during slow motion is dropped; it neither extends nor restarts the one running.
    if (bulletTimeActive) return;
    bulletTimeActive = true;
    bulletTimeStart_ = Now();
    // A previous routine may still be in its wait after the key ended slow motion, and would
    // otherwise run on beside the new one.
    StopCoroutine("BulletTime");
    StartCoroutine("BulletTime", BulletTimeRoutine(duration));
}

Routine FPSPlayer::BulletTimeRoutine(float duration) {
    while (bulletTimeActive) {
        co_await WaitForSeconds{0.1f};
        // Checked every 0.1 s, so slow motion ends at the first check after the duration has
        // passed, slightly late rather than early.
        if (bulletTimeStart_ + duration < Now()) bulletTimeActive = false;
    }
}

bool FPSPlayer::OnMessage(std::string_view message, const std::any&) {
    if (message != "Die") return false;
    Die();
    return true;
}

// ---- per frame ------------------------------------------------------------------------------

void FPSPlayer::Update() {
    float now = Now();
    const InputControl* in = input_.get();
    // The pointer belongs to the view while the mission runs; panels, dialogues and the
    // map stop time and get it back.
    Input::SetCursorLocked(Time::timeScale() > 0.0f && !dead_ && !restarting);

    // 1. pause
    if (in && in->pausePress && pauseHidesCursor) {
        if (Time::timeScale() > 0.0f) {
            // Saved so that a pause during slow motion resumes at the slowed scale instead of
            // jumping to 1.
            pauseTime = Time::timeScale();
            paused = true;
            Time::SetTimeScale(0.0f);
        } else {
            Time::SetTimeScale(pauseTime > 0.0f ? pauseTime : 1.0f);
            paused = false;
        }
    }

    // 2. slow motion
    if (allowBulletTime) {
        if (in && in->bulletTimePress) {
            if (bulletTimeActive) {
                bulletTimeActive = false;
                if (walker_) walker_->moveSpeedMult = 1.0f;
            } else {
                // No timing routine is started here, unlike in ActivateBulletTime, so slow motion
                // begun by key carries no duration of its own.
                bulletTimeActive = true;
                bulletTimeStart_ = now;
                if (walker_) walker_->moveSpeedMult = std::max(1.0f, sloMoMoveSpeed);
            }
        }
        float scale = Time::timeScale();
        // Effects drop in pitch along with time: at a scale of 0.5 they play at half pitch.
        if (otherfx) otherfx->pitch = scale;
        if (hitmarkfx) hitmarkfx->pitch = scale;
        // At scale 0 the game is paused, and easing towards 1 would undo the pause.
        if (scale > 0.0f && !restarting) {
            Time::SetFixedDeltaTime(initialFixedTime * scale);
            // Uses real time so that the slowed clock does not slow its own change. At 3 per
            // second, going from 1 to 0.4 takes 0.2 s.
            float step = 3.0f * Time::unscaledDeltaTime();
            if (bulletTimeActive) {
                // The flag plays each sound once per change, whichever way slow motion was
                // switched on or off.
                if (!bulletFxState_) {
                    PlayFx(enterBulletTimeFx);
                    bulletFxState_ = true;
                }
                Time::SetTimeScale(Mathf::MoveTowards(scale, bulletTimeSpeed, step));
            } else {
                if (bulletFxState_) {
                    PlayFx(exitBulletTimeFx);
                    bulletFxState_ = false;
                    // Needed here as well as at the key press, because the timing routine and Die
                    // also end slow motion.
                    if (walker_) walker_->moveSpeedMult = 1.0f;
                }
                // Within 0.05 of normal speed the scale snaps to 1: 0.9 is still eased, 0.97 is
                // set at once.
                if (std::fabs(1.0f - std::fabs(scale)) > 0.05f) Time::SetTimeScale(Mathf::MoveTowards(scale, 1.0f, step));
                else if (scale != 1.0f) Time::SetTimeScale(1.0f);
            }
            // Set again from the scale just chosen, which keeps the number of physics steps per
            // real second constant: a base of 0.02 at scale 0.5 gives 0.01.
            Time::SetFixedDeltaTime(initialFixedTime * Time::timeScale());
        }
    }

    // 3. tap-or-hold aiming: the sights' mode; without sights both work, split at 0.4 s
    zoomDelay = 0.4f;

    // 4. regeneration
    if (regenerateHealth && hitPoints < maxRegenHealth && timeLastDamaged + healthRegenDelay < now)
        HealPlayer(healthRegenRate * Time::deltaTime(), false);

    // 5. hunger
    if (usePlayerHunger) {
        if (lastHungerTime + hungerInterval < now) UpdateHunger(1.0f);
        // The exact comparison works because UpdateHunger clamps to this very maximum. At the
        // maximum, the loss repeats once per starveInterval.
        if (hungerPoints == maxHungerPoints && lastStarveTime + starveInterval < now && hitPoints > 0.0f) {
            // This path bypasses ApplyDamage, so the flash, the death check and the restart of the
            // regeneration delay have to be done here.
            HealPlayer(starveDmgAmt, true);
            PainFlash(PainColor);
            if (hitPoints < 1.0f) Die();
            timeLastDamaged = lastStarveTime = now;
        }
    } else {
        // Hides the read-outs if hunger is switched off while the game runs.
        for (Text* t : {hungerUiObj.get(), hungerUiObjShadow.get()})
            if (t && t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
    }
    // 6. thirst
    if (usePlayerThirst) {
        if (lastThirstTime + thirstInterval < now) UpdateThirst(1.0f);
        // Follows the same steps as starving, with its own timers, so the two losses can add up.
        if (thirstPoints == maxThirstPoints && lastThirstDmgTime + thirstDmgInterval < now && hitPoints > 0.0f) {
            HealPlayer(thirstDmgAmt, true);
            PainFlash(PainColor);
            if (hitPoints < 1.0f) Die();
            timeLastDamaged = lastThirstDmgTime = now;
        }
    }

    // Must come before the crosshair step, which reads the zoomed value set here.
    UpdateAiming(now);

    // 8. hit marker
    if (now < hitTime + 0.3f) {
        if (hitmarkerObj && !hitMarkerState) hitmarkerObj->gameObject()->SetActive(true);
        hitMarkerState = true;
        // A new hit within the 0.3 s prolongs the marker without sounding it again; the flag is
        // cleared when the marker goes.
        if (!hitMarkerPlayed_ && hitMarker && hitmarkfx) hitmarkfx->PlayOneShot(hitMarker);
        hitMarkerPlayed_ = true;
    } else if (hitMarkerState) {
        if (hitmarkerObj) hitmarkerObj->gameObject()->SetActive(false);
        hitMarkerState = false;
        hitMarkerPlayed_ = false;
    }

    // 9. crosshair: hidden while aiming, back 0.2 s after
    if (zoomed) crosshairHiddenUntil_ = now + 0.2f;
    bool showCross = crosshairEnabled && !zoomed && now >= crosshairHiddenUntil_ && !dead_;
    // The object is switched only when the wanted state changes.
    if (crosshairObj && showCross != crosshairVisibleState) crosshairObj->gameObject()->SetActive(showCross);
    crosshairVisibleState = showCross;

    UpdateUseRay(now);
}

// Supports tapping and holding with one button. A press flips zoomed, and a release after more
// than the delay clears it: pressed at 10.0 and let go at 10.6, aiming ends; let go at 10.2, it
// stays until the next press. The two state flags make each edge count once. The delay is
// multiplied by the time scale because the times are game time, so at half speed 0.2 game seconds
// are still 0.4 real ones.
void FPSPlayer::UpdateAiming(float now) {
    const InputControl* in = input_.get();
    HeldWeapon* weapon = weapons_ ? weapons_->CurrentWeapon() : nullptr;
    bool proneMoving = walker_ && walker_->proneMove;
    bool hidden = walker_ && walker_->hideWeapon;
    float scale = Time::timeScale();
    if (in && in->zoomHold && weapon && weapon->CanZoom() && !blockState && !weapon->IsReloading() && !proneMoving &&
        !hidden) {
        if (!zoomStartState) {
            zoomStart = now;
            zoomStartState = true;
            zoomEndState = false;
            if (zoomEnd - zoomStart < zoomDelay * scale) zoomed = !zoomed;
        }
    } else {
        // Letting go of the button ends the lockout left by a broken block.
        if (in && !in->zoomHold) blockState = false;
        // Reloading, crawling or a hidden weapon lands here too and counts as a release; if the
        // button is still held afterwards, that counts as a new press.
        if (!zoomEndState) {
            zoomEnd = now;
            zoomEndState = true;
            zoomStartState = false;
            if (zoomEnd - zoomStart > zoomDelay * scale) zoomed = false;
        }
    }
    // Crawling ends aiming even after a tap, which the release test above would leave on.
    if (proneMoving) zoomed = false;
}

void FPSPlayer::UpdateUseRay(float now) {
    const InputControl* in = input_.get();
    if (!in || !camera_ || dead_) return;
    Transform* cam = camera_->transform();
    // The reach grows with the walker's height offset, so a raised camera does not shorten what
    // the player can touch.
    float reach = reachDistance + (walker_ ? walker_->playerHeightMod : 0.0f);
    RaycastHit hit;
    GameObject* under = nullptr;
    // Triggers are included, so a usable object whose collider is a trigger can still be picked
    // up.
    if (Physics::Raycast(cam->position(), cam->forward(), hit, reach, rayMask, QueryTriggerInteraction::Collide))
        under = hit.gameObject();
    if (in->usePress) {
        usePressTime = now;
        // Remembered for the release, which acts only on the object that was pressed.
        useTarget_ = under;
        useState = true;
        CommandNpcs(under, now);
    }
    if (in->usePressUp && useState) {
        useReleaseTime = now;
        useState = false;
        // A tap must start and end on the same object within the limit: pressed at 5.0, a release
        // at 5.3 uses it and one at 5.5 does not. NPC orders were already given at the press.
        if (under && under == useTarget_.get() && under->CompareTag("Usable") && useReleaseTime - usePressTime < kUseTapTime) {
            objToPickup = under;
            under->SendMessage("PickUpItem", gameObject());
            under->SendMessage("ActivateObject");
            if (walker_) walker_->cancelSprint = true;
        }
        useTarget_ = nullptr;
    }
}

// A use press on a friendly NPC asks it to follow or to stay; with nothing in reach it
// sends the followers to the point under the crosshair, at most every 0.5 s. The NPCs
// answer the messages "CommandNPC" and (their registry) "MoveFolowingNpcs".
void FPSPlayer::CommandNpcs(GameObject* under, float now) {
    constexpr int kNpcLayer = 13;
    if (under) {
        // Something other than an NPC within reach also suppresses the move order below, so using
        // an item does not send the followers off.
        if (under->layer != kNpcLayer) return;
        // The ray may have hit a limb, so the message climbs the parents until an object accepts
        // it.
        for (Transform* t = under->transform(); t; t = t->parent())
            if (t->gameObject()->SendMessage("CommandNPC")) return;
        return;
    }
    GameObject* manager = npcManager_.get();
    if (!manager || now < moveCommandedTime + 0.5f || !camera_) return;
    Transform* cam = camera_->transform();
    RaycastHit point;
    // Triggers are ignored here so that the followers are sent to a solid surface and not to an
    // invisible volume.
    if (!Physics::Raycast(cam->position(), cam->forward(), point, 500.0f, rayMask, QueryTriggerInteraction::Ignore))
        return;
    // Set only after a hit, so aiming at the open sky does not use up the half-second wait.
    moveCommandedTime = now;
    manager->SendMessage("MoveFolowingNpcs", point.point);
}

// Exposes the settings and HUD links under these string keys. References that Start looks up, such
// as the walker and the weapons, are left out.
void FPSPlayer::Reflect(TypeBuilder<FPSPlayer>& t) {
    t.Field("hitPoints", &FPSPlayer::hitPoints)
        .Field("maximumHitPoints", &FPSPlayer::maximumHitPoints)
        .Field("showHealth", &FPSPlayer::showHealth)
        .Field("showHpUnderZero", &FPSPlayer::showHpUnderZero)
        .Field("invulnerable", &FPSPlayer::invulnerable)
        .Field("regenerateHealth", &FPSPlayer::regenerateHealth)
        .Field("maxRegenHealth", &FPSPlayer::maxRegenHealth)
        .Field("healthRegenDelay", &FPSPlayer::healthRegenDelay)
        .Field("healthRegenRate", &FPSPlayer::healthRegenRate)
        .Field("usePlayerHunger", &FPSPlayer::usePlayerHunger)
        .Field("maxHungerPoints", &FPSPlayer::maxHungerPoints)
        .Field("hungerInterval", &FPSPlayer::hungerInterval)
        .Field("hungerPoints", &FPSPlayer::hungerPoints)
        .Field("starveInterval", &FPSPlayer::starveInterval)
        .Field("starveDmgAmt", &FPSPlayer::starveDmgAmt)
        .Field("usePlayerThirst", &FPSPlayer::usePlayerThirst)
        .Field("maxThirstPoints", &FPSPlayer::maxThirstPoints)
        .Field("thirstInterval", &FPSPlayer::thirstInterval)
        .Field("thirstPoints", &FPSPlayer::thirstPoints)
        .Field("thirstDmgInterval", &FPSPlayer::thirstDmgInterval)
        .Field("thirstDmgAmt", &FPSPlayer::thirstDmgAmt)
        .Field("allowBulletTime", &FPSPlayer::allowBulletTime)
        .Field("bulletTimeSpeed", &FPSPlayer::bulletTimeSpeed)
        .Field("sloMoMoveSpeed", &FPSPlayer::sloMoMoveSpeed)
        .Field("bulletTimeActive", &FPSPlayer::bulletTimeActive)
        .Field("painScreenKickAmt", &FPSPlayer::painScreenKickAmt)
        .Field("zoomed", &FPSPlayer::zoomed)
        .Field("reachDistance", &FPSPlayer::reachDistance)
        .Field("rayMask", &FPSPlayer::rayMask)
        .Field("restarting", &FPSPlayer::restarting)
        .Field("paused", &FPSPlayer::paused)
        .Field("pauseHidesCursor", &FPSPlayer::pauseHidesCursor)
        .Field("removePrefabRoot", &FPSPlayer::removePrefabRoot)
        .Field("showHelpText", &FPSPlayer::showHelpText)
        .Field("crosshairEnabled", &FPSPlayer::crosshairEnabled)
        .Field("painLittle", &FPSPlayer::painLittle)
        .Field("painBig", &FPSPlayer::painBig)
        .Field("painDrown", &FPSPlayer::painDrown)
        .Field("gasp", &FPSPlayer::gasp)
        .Field("catchBreath", &FPSPlayer::catchBreath)
        .Field("die", &FPSPlayer::die)
        .Field("dieDrown", &FPSPlayer::dieDrown)
        .Field("jumpfx", &FPSPlayer::jumpfx)
        .Field("enterBulletTimeFx", &FPSPlayer::enterBulletTimeFx)
        .Field("exitBulletTimeFx", &FPSPlayer::exitBulletTimeFx)
        .Field("hitMarker", &FPSPlayer::hitMarker)
        .Field("painFadeObj", &FPSPlayer::painFadeObj)
        .Field("levelLoadFadeObj", &FPSPlayer::levelLoadFadeObj)
        .Field("crosshairObj", &FPSPlayer::crosshairObj)
        .Field("hitmarkerObj", &FPSPlayer::hitmarkerObj)
        .Field("healthUiObj", &FPSPlayer::healthUiObj)
        .Field("healthUiObjShadow", &FPSPlayer::healthUiObjShadow)
        .Field("ammoUiObj", &FPSPlayer::ammoUiObj)
        .Field("ammoUiObjShadow", &FPSPlayer::ammoUiObjShadow)
        .Field("waveUiObj", &FPSPlayer::waveUiObj)
        .Field("waveUiObjShadow", &FPSPlayer::waveUiObjShadow)
        .Field("warmupUiObj", &FPSPlayer::warmupUiObj)
        .Field("warmupUiObjShadow", &FPSPlayer::warmupUiObjShadow)
        .Field("hungerUiObj", &FPSPlayer::hungerUiObj)
        .Field("hungerUiObjShadow", &FPSPlayer::hungerUiObjShadow)
        .Field("thirstUiObj", &FPSPlayer::thirstUiObj)
        .Field("thirstUiObjShadow", &FPSPlayer::thirstUiObjShadow)
        .Field("helpTextObj", &FPSPlayer::helpTextObj);
}
