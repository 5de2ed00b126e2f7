/*
 * Keeps the player's weapons and decides which one is in hand. Start fills lists parallel to
 * weaponOrder, so one index serves objects, behaviours and animators. Update turns the controls
 * into switches, drops and quick throws; switches go through SelectWeapon to a coroutine that
 * lowers the old weapon, waits, shows the new one and hides the rest. switchTime opens the window
 * in which input is refused, and switchMove is the height LateUpdate eases the weapon towards.
 * Grenade throws and previews store the interrupted weapon in prevWepToGrenIndex and return to it.
 */
#include "game/weapons/PlayerWeapons.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/input/InputControl.h"
#include "game/mission/GameUIController.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/player/SmoothMouseLook.h"
#include "game/state/Constants.h"
#include "game/weapons/WeaponBehavior.h"

using namespace eng;

namespace {
constexpr float kSwitchWindow = 0.87f;
constexpr float kSprintSwitchWindow = 0.44f;
constexpr float kGrenadeDisplay = 2.0f;
// Seconds the old weapon sinks before the swap. The switch window is longer, so the controls stay
// shut across the swap.
constexpr float kLowerWait = 0.2f;
constexpr float kRaiseFrom = -0.3f;  // a new weapon comes up from this far below

float Now() { return static_cast<float>(Time::time()); }
float SinceLevelLoad() { return static_cast<float>(Time::timeSinceLevelLoad()); }
}  // namespace

// ---- start ----------------------------------------------------------------------------------

void PlayerWeapons::Start() {
    // The player and its components are reached through the camera. Without one these handles stay
    // empty, so the code that uses them tests them first.
    cameraControl_ = CameraControl::Main();
    if (CameraControl* cam = cameraControl_.get()) {
        camera_ = cam->transform();
        player_ = cam->playerObj;
        look_ = cam->GetComponent<SmoothMouseLook>();
        cameraAnimator_ = cam->GetComponent<Animator>();
    }
    if (GameObject* p = player_.get()) {
        input_ = p->GetComponent<InputControl>();
        walker_ = p->GetComponent<FPSRigidBodyWalker>();
        fpsPlayer_ = p->GetComponent<FPSPlayer>();
        aSource = p->GetComponent<AudioSource>();
    }
    for (AudioSource* s : gameObject()->GetComponents<AudioSource>()) aSources.emplace_back(s);

    weaponBehaviors_.clear();
    animators_.clear();
    // An entry is pushed for every slot, even a null one. Skipping a slot would shift all later
    // indices against weaponOrder.
    for (size_t i = 0; i < weaponOrder.size(); ++i) {
        GameObject* w = weaponOrder[i].get();
        WeaponBehavior* b = w ? w->GetComponent<WeaponBehavior>() : nullptr;
        if (w && !b) Log::Line("PlayerWeapons: weapon " + std::to_string(i) + " (" + w->name + ") has no WeaponBehavior");
        weaponBehaviors_.emplace_back(b);
        // An animator named by the behaviour wins; otherwise the weapon's children are searched.
        Animator* a = b && b->WeaponAnimatorComponent ? b->WeaponAnimatorComponent.get()
                      : w                             ? w->GetComponentInChildren<Animator>(true)
                                                      : nullptr;
        animators_.emplace_back(a);
        // Must come before the grenade setup below, which reads weaponNumber to turn a grenade's
        // behaviour back into a weaponOrder index. grenadeOrder has a numbering of its own.
        if (b) b->weaponNumber = static_cast<int>(i);
    }
    CurrentWeaponBehaviorComponent = Weapon(firstWeapon);

    grenades_.clear();
    for (const auto& g : grenadeOrder) grenades_.emplace_back(g ? g->GetComponent<WeaponBehavior>() : nullptr);
    currentGrenade = 0;
    GrenadeWeaponBehaviorComponent = grenades_.empty() ? nullptr : grenades_[0].get();
    grenadeWeapon = GrenadeWeaponBehaviorComponent ? GrenadeWeaponBehaviorComponent->weaponNumber : -1;

    WeaponBehavior* first = Weapon(firstWeapon);
    // Slot 0 is the fallback because the switch routine accepts it without ownership.
    SelectWeapon(first && first->haveWeapon ? firstWeapon : 0, false, false);

    // The backup is left out of totalWeapons, so a total of zero can still mean that it is owned.
    // DropWeapon relies on this when it looks for a successor.
    if (WeaponBehavior* backup = Weapon(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    }
    if (!sunLightObj)
        for (Light* l : FindObjectsOfType<Light>())
            if (l->type == LightType::Directional) {
                sunLightObj = l->transform();
                break;
            }
    // The weapon chosen in the menus: the shop's list starts after empty hands and the backup.
    if (WeaponBehavior* chosen = Weapon(Constants::selectedWeapon + 2)) chosen->haveWeapon = true;
    // Counted only after the chosen weapon is marked as owned, or the total would miss it.
    UpdateTotalWeapons();
}

// ---- queries --------------------------------------------------------------------------------

WeaponBehavior* PlayerWeapons::Weapon(int index) const {
    // An index out of range gives null, as an empty slot does, so callers may pass -1 or an
    // unchecked setting and test only the result.
    if (index < 0 || index >= static_cast<int>(weaponBehaviors_.size())) return nullptr;
    return weaponBehaviors_[index].get();
}

HeldWeapon* PlayerWeapons::CurrentWeapon() const {
    WeaponBehavior* w = CurrentWeaponBehaviorComponent.get();
    // Before the holder starts, the configured slot is the weapon in hand.
    if (!w && currentWeapon > 0 && currentWeapon < static_cast<int>(weaponOrder.size()) && weaponOrder[currentWeapon])
        w = weaponOrder[currentWeapon]->GetComponent<WeaponBehavior>();
    // Empty hands are reported as null in three cases: no behaviour, a behaviour marked unarmed,
    // or slot 0.
    if (!w || w->unarmed || currentWeapon == 0) return nullptr;
    return w;
}

Animator* PlayerWeapons::AnimatorOf(int index) const {
    if (index < 0 || index >= static_cast<int>(animators_.size())) return nullptr;
    return animators_[index].get();
}

bool PlayerWeapons::Owned(int index) const {
    WeaponBehavior* w = Weapon(index);
    return w && w->haveWeapon;
}

// Makes the same tests as the switch routine does for an ordinary switch, so next and previous can
// walk past a slot that the routine would refuse.
bool PlayerWeapons::Cyclable(int index) const {
    WeaponBehavior* w = Weapon(index);
    return w && w->haveWeapon && w->cycleSelect;
}

// Less than one whole hit point counts as dead, so 0.5 is dead and 1 is alive. Without a player
// component the answer is alive.
bool PlayerWeapons::Alive() const { return !fpsPlayer_ || fpsPlayer_->hitPoints >= 1.0f; }

bool PlayerWeapons::WalkerRunsOrCrawls() const { return walker_ && (walker_->canRun || walker_->proneMove); }

void PlayerWeapons::CameraTrigger(const char* name) const {
    if (Animator* a = cameraAnimator_.get()) {
        a->speed = 1.0f;
        a->SetTrigger(name);
    }
}

// Recounts from nothing, so it may be called after any change to haveWeapon and cannot drift.
void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (const auto& h : weaponBehaviors_)
        if (WeaponBehavior* w = h.get(); w && w->haveWeapon && w->addsToTotalWeaps) ++totalWeapons;
}

void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (const auto& h : weaponBehaviors_)
        if (WeaponBehavior* w = h.get()) {
            w->haveWeapon = true;
            w->ammo = w->maxAmmo;
        }
    UpdateTotalWeapons();
}

// ---- switching ------------------------------------------------------------------------------

void PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    // A newer switch replaces one still waiting, so the last request wins.
    StopCoroutine("SelectWeapon");
    // The name given here is the one StopCoroutine matches above; the two strings must stay the
    // same.
    StartCoroutine("SelectWeapon", SelectWeaponRoutine(index, isOffhandThrow, endOffhandThrow));
}

// Works in three stages: refusals that change nothing, putting the old weapon away, and after the
// wait one pass over all slots. currentWeapon changes only in that last pass, so a switch that is
// replaced during the wait leaves the old weapon on record, and the newer switch lowers that one
// again.
Routine PlayerWeapons::SelectWeaponRoutine(int index, bool isOffhandThrow, bool endOffhandThrow) {
    WeaponBehavior* target = Weapon(index);
    if (!target) {
        Log::Line("PlayerWeapons: there is no weapon " + std::to_string(index));
        co_return;
    }
    // Slot 0 needs no ownership. A weapon outside the cycle can be reached only as an offhand
    // throw.
    if (!(target->haveWeapon || index == 0) || !(target->cycleSelect || isOffhandThrow)) co_return;
    // The walker hides the weapon while climbing, swimming or carrying; a throwable that
    // ran out hides itself, and switching away from it must stay possible.
    WeaponBehavior* old = CurrentWeaponBehaviorComponent.get();
    // All four conditions are needed: with both flags false, ammo 0 counts as run out and ammo 1
    // does not.
    bool exhaustedThrowable = old && !old->doReload && !old->nonReloadWeapon && old->ammo < 1;
    if ((walker_ && walker_->hideWeapon && !exhaustedThrowable) || pullGrenadeState) co_return;

    if (GameUIController::instance) GameUIController::instance->GunChangeButtonAnim(index == 0);
    if (fpsPlayer_) fpsPlayer_->zoomed = false;

    // The weapon going down: its light off, a shell-by-shell reload abandoned.
    Animator* oldAnim = AnimatorOf(currentWeapon);
    if (old) {
        if (old->useLight) {
            for (GameObject* g : {old->lightConeMesh.get(), old->spot.get(), old->point.get()})
                if (g) g->SetActive(false);
        }
        // Loading fewer rounds at a time than the clip holds, say 1 of 8, marks the shell-by-shell
        // kind. A whole-clip reload needs only the stop below.
        if (old->bulletsToReload != old->bulletsPerClip && old->reloading) {
            if (oldAnim) oldAnim->SetTrigger("Neutral");
            old->AbandonShellReload();
        }
        // The flag is cleared here because a stopped coroutine runs no further and could not clear
        // it itself.
        old->reloading = false;
        old->StopCoroutine("Reload");
    }

    float now = Now();
    switchTime = now;
    // Set at once, so the controls are shut even before Update works the flag out again from
    // switchTime.
    switching = true;
    float sinceLoad = SinceLevelLoad();
    // The selection made by Start falls within the first second and so brings no sound or camera
    // movement.
    if (sinceLoad > 1.0f) {
        // Throws and grenade previews are silent. The return from a preview is silent too, as
        // displayingGrenade is still set then.
        if (!isOffhandThrow && !displayingGrenade && changesnd && aSource) aSource->PlayOneShot(changesnd, 1.0f);
        CameraTrigger("CamSwitch");
    }
    if (oldAnim && oldAnim->gameObject()->activeInHierarchy()) {
        if (WalkerRunsOrCrawls()) {
            oldAnim->SetTrigger("SprintBack");
            if (old) old->sprintAnimState = true;
        } else {
            oldAnim->SetTrigger("Switch");
        }
    }
    // During the first two seconds there is no wait, so the routine goes straight on to the swap.
    if (sinceLoad > 2.0f) {
        // Negative is down. A vertical weapon sinks three times as far, to -1.2 instead of -0.4,
        // unless it makes way for a throw.
        switchMove = old && old->verticalWeapon && !isOffhandThrow ? -1.2f : -0.4f;
        co_await WaitForSeconds{kLowerWait};
    }

    // Uses the same limit as the wait above, so a weapon is either lowered and raised with
    // animation or simply put in place.
    bool settled = SinceLevelLoad() > 2.0f;
    // Walks every slot and not just the old and new ones, so an object left active by an
    // interrupted switch is hidden as well.
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        GameObject* obj = weaponOrder[i].get();
        WeaponBehavior* w = Weapon(i);
        if (!obj || !w) continue;
        Animator* anim = AnimatorOf(i);
        if (i == index) {
            CurrentWeaponBehaviorComponent = w;
            obj->SetActive(true);
            if (endOffhandThrow) {
                w->isOffhandThrow = true;
                // Backdating the start shortens the window from 0.87 s to 0.37 s. With 0.2 s
                // already spent on the wait, the controls reopen about 0.17 s after the swap.
                switchTime -= 0.5f;
            }
            w->InitializeWeapon();
            currentWeapon = index;
            // Offset and transform are set together, so the new weapon is already low in its first
            // frame. LateUpdate then raises it towards a switchMove of 0.
            switchOffset_ = kRaiseFrom;
            obj->transform()->SetLocalPosition(Vector3{0, kRaiseFrom, 0});
            if (settled) {
                switchMove = 0.0f;
                if (anim) {
                    if (WalkerRunsOrCrawls()) {
                        anim->SetTrigger("SprintBack");
                        w->sprintAnimState = true;
                    } else {
                        anim->SetTrigger("SwitchReverse");
                    }
                }
            } else if (anim) {
                anim->SetTrigger("IdleForward");
            }
        } else {
            // LateUpdate moves only the weapon in hand, so the lowered position of the others has
            // to be undone here.
            obj->transform()->SetLocalPosition(Vector3{});
            // Has to come before the object is switched off, as the trigger is sent only to an
            // active animator.
            if (anim && anim->gameObject()->activeInHierarchy()) anim->SetTrigger("SprintBack");
            w->sprintState = true;
            obj->SetActive(false);
        }
    }
    if (!settled) {
        // The level's first weapon is in hand at once.
        switchMove = 0.0f;
        // With offset and target equal, LateUpdate has nothing to ease and writes no position, so
        // the next line writes it.
        switchOffset_ = 0.0f;
        if (GameObject* obj = weaponOrder[index].get()) obj->transform()->SetLocalPosition(Vector3{});
    }
}

// Returns from a grenade preview after one second. displayingGrenade lasts two, so a second
// preview or a throw cannot start in the middle of the return.
Routine PlayerWeapons::DisplayGrenadeSwitch() {
    co_await WaitForSeconds{1.0f};
    SelectWeapon(prevWepToGrenIndex, false, true);
}

// ---- dropping -------------------------------------------------------------------------------

void PlayerWeapons::DropWeapon(int weapon) {
    WeaponBehavior* w = Weapon(weapon);
    if (!w || !w->haveWeapon) return;
    // From here on a second call for the same weapon ends at the test above, so one weapon cannot
    // be dropped twice.
    w->haveWeapon = false;
    if (aSources.size() > 1 && aSources[1]) aSources[1]->Stop();

    bool dead = !Alive();
    float forward = walker_ ? walker_->inputY : 0.0f;
    // Walking forward throws with 8, standing with 4 and walking back with 2. For a dead player
    // forward gives 4 and anything else 2.
    float strength = dead ? (forward > 0.0f ? 4.0f : 2.0f) : (forward > 0.0f ? 8.0f : forward < 0.0f ? 2.0f : 4.0f);
    // Asks HandleInput to bring up the next weapon, and tells SelectNext to pass over the backup
    // once. A living player's backup does not raise it.
    if (weapon != 0 && (dead || weapon != backupWeapon)) dropWeapon = true;
    UpdateTotalWeapons();

    if (GameObject* drop = w->weaponDropObj.get(); drop && camera_ && player_) {
        Transform* playerT = player_->transform();
        bool thirdPerson = look_ && look_->thirdPerson;
        // In third person the camera is away from the body, so the pickup starts from the player
        // instead.
        Vector3 from = (thirdPerson ? playerT->position() : camera_->position()) + playerT->forward() * 0.25f;
        if (GameObject* copy = Instantiate(drop)) {
            copy->name = w->gameObject()->name + "Pickup";
            copy->transform()->SetPositionAndRotation(from, camera_->rotation());
            // Activated only once it has been placed, so it does not come alive at the template's
            // position.
            copy->SetActive(true);
            // It leaves from inside the player's capsule: the two never push each other.
            for (Collider* mine : copy->GetComponentsInChildren<Collider>())
                for (Collider* theirs : player_->GetComponents<Collider>()) Physics::IgnoreCollision(mine, theirs, true);
            if (auto* body = copy->GetComponent<Rigidbody>()) {
                // An impulse is divided by the mass, so strength 8 sends a 2 kg body off at 4 m/s.
                // The two random torques make each drop tumble differently.
                body->AddForce(playerT->forward() * strength, ForceMode::Impulse);
                body->AddTorque(Vector3::up() * Random::Range(-7.0f, 7.0f), ForceMode::Impulse);
                body->AddTorque(camera_->right() * Random::Range(-7.0f, 7.0f), ForceMode::Impulse);
            }
        }
    }

    // Depends on the recount above. When a living player still has counted weapons, no switch is
    // made here; the raised dropWeapon leaves it to HandleInput.
    if (dead) {
        SelectWeapon(0, false, false);
    } else if (totalWeapons == 0 && weapon != 0 && weapon != backupWeapon) {
        bool backupReady = Owned(backupWeapon) && fpsPlayer_ && fpsPlayer_->hitPoints > 1.0f;
        SelectWeapon(backupReady ? backupWeapon : 0, false, false);
    }
}

// ---- per frame ------------------------------------------------------------------------------

bool PlayerWeapons::InputAllowed() const {
    // The two seconds match the limit in the switch routine, so player switches begin only once
    // they are animated.
    if (SinceLevelLoad() <= 2.0f || Time::timeScale() <= 0.0f || switching) return false;
    if (walker_ && (walker_->sprintActive || walker_->holdingObject)) return false;
    if (input_ && input_->toggleCameraHold) return false;
    WeaponBehavior* w = CurrentWeaponBehaviorComponent.get();
    // Shooting blocks the controls only for the living. Otherwise a player who died in mid-shot
    // would not reach the death drop in HandleInput.
    if (w && w->shooting && Alive()) return false;
    return true;
}

void PlayerWeapons::SelectGrenadeType(float now) {
    int n = static_cast<int>(grenades_.size());
    if (n == 0) return;
    // The next type that is owned and has a grenade left, wrapping to the first.
    for (int step = 1; step <= n; ++step) {
        // With three types and index 1 current, the steps try 2, 0 and 1. The current type comes
        // last, so it is shown again if it is the only one in stock.
        int i = (currentGrenade + step) % n;
        WeaponBehavior* g = grenades_[i].get();
        if (g && g->haveWeapon && g->ammo >= 1) {
            currentGrenade = i;
            break;
        }
    }
    WeaponBehavior* g = grenades_[currentGrenade].get();
    // A search without a result leaves currentGrenade as it was, perhaps on an empty type, so it
    // is tested again.
    if (!g || !g->haveWeapon || g->ammo < 1) return;
    GrenadeWeaponBehaviorComponent = g;
    grenadeWeapon = g->weaponNumber;
    // Saved before the request, because the switch overwrites currentWeapon.
    prevWepToGrenIndex = currentWeapon;
    displayingGrenade = true;
    grenDisplayTime = now;
    SelectWeapon(grenadeWeapon, true, false);
    StartCoroutine("DisplayGrenadeSwitch", DisplayGrenadeSwitch());
}

void PlayerWeapons::SelectNext() {
    int n = static_cast<int>(weaponOrder.size());
    bool skipBackup = dropWeapon;
    // Cleared whether or not a weapon is found, so one drop asks for a successor once and not on
    // every frame.
    dropWeapon = false;
    // Stops one short of n, which leaves out the weapon already in hand.
    for (int step = 1; step < n; ++step) {
        int i = (currentWeapon + step) % n;
        if (skipBackup && i == backupWeapon) continue;
        if (Cyclable(i)) {
            SelectWeapon(i, false, false);
            return;
        }
    }
}

void PlayerWeapons::SelectPrevious() {
    int n = static_cast<int>(weaponOrder.size());
    dropWeapon = false;
    for (int step = 1; step < n; ++step) {
        // The remainder of a negative number is negative in C++, hence the added n: from slot 1 of
        // 5, step 3 gives -2, then 3.
        int i = ((currentWeapon - step) % n + n) % n;
        if (Cyclable(i)) {
            SelectWeapon(i, false, false);
            return;
        }
    }
}

// The order of the tests is their priority. Each action returns, so a frame starts at most one of
// them, and a grenade key beats a drop, which beats next and previous. The caller has checked
// input_.
void PlayerWeapons::HandleInput(float now) {
    const InputControl& in = *input_;
    WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get();
    WeaponBehavior* gren = GrenadeWeaponBehaviorComponent.get();

    if (in.selectGrenPress && !displayingGrenade) {
        SelectGrenadeType(now);
        return;
    }
    if (in.grenadeHold && gren && currentWeapon != grenadeWeapon && gren->haveWeapon && gren->ammo >= 1 &&
        !displayingGrenade && !pullGrenadeState) {
        if (cur) cur->CancelWeaponPull(false);
        offhandThrowActive = true;
        prevWepToGrenIndex = currentWeapon;
        SelectWeapon(grenadeWeapon, true, false);
        // Raised only after the request, because the routine refuses every switch while it is set.
        // From then on it holds off other switches until the throw is reported.
        pullGrenadeState = true;
        grenadeThrownState = false;
        return;
    }
    bool dropDown = in.dropPress || in.xboxDpadDownPress;
    if (dropDown && !sprintSwitching && currentWeapon != 0 && !pullGrenadeState && !(walker_ && walker_->sprintActive) &&
        cur && cur->droppable && !cur->dropWillDupe) {
        DropWeapon(currentWeapon);
        return;
    }
    if (!Alive() && !deadDropped) {
        if (cur) {
            cur->droppable = true;
            if (cur->muzzleFlash)
                if (auto* r = cur->muzzleFlash->GetComponent<MeshRenderer>()) r->SetEnabled(false);
        }
        // Makes the death drop happen once; later frames pass this branch by.
        deadDropped = true;
        DropWeapon(currentWeapon);
        return;
    }
    if (in.mouseWheel < 0.0f || in.selectPrevPress || in.xboxDpadLeftPress) {
        SelectPrevious();
        return;
    }
    // After a drop the next weapon comes up by itself; a dead player picks up nothing.
    if (in.mouseWheel > 0.0f || in.selectNextPress || in.xboxDpadRightPress ||
        (dropWeapon && totalWeapons != 0 && Alive())) {
        // With a total of zero this is not reached by a drop alone, as DropWeapon has then chosen
        // the backup or empty hands itself.
        SelectNext();
        return;
    }
    if (in.holsterPress && currentWeapon != 0) {
        SelectWeapon(0, false, false);
        return;
    }
    const bool numbers[] = {in.selectWeap1Press, in.selectWeap2Press, in.selectWeap3Press,
                            in.selectWeap4Press, in.selectWeap5Press, in.selectWeap6Press,
                            in.selectWeap7Press, in.selectWeap8Press, in.selectWeap9Press};
    // Key n stands for slot n, and slot 0 belongs to the holster key. With six slots, keys 6 to 9
    // do nothing.
    for (int n = 1; n <= 9; ++n)
        if (numbers[n - 1] && n < static_cast<int>(weaponOrder.size()) && n != currentWeapon) {
            SelectWeapon(n, false, false);
            return;
        }
}

void PlayerWeapons::Update() {
    float now = Now();

    // 1. the view was toggled: the weapon in hand is selected again from a neutral pose
    if (cameraToggleState) {
        SelectWeapon(currentWeapon, false, false);
        if (Animator* a = AnimatorOf(currentWeapon)) {
            a->SetTrigger("IdleForward");
            WeaponBehavior* w = CurrentWeaponBehaviorComponent.get();
            if (w && w->bulletsToReload < 2 && currentWeapon != 0) a->SetTrigger("Neutral");
        }
        CameraTrigger("CamIdle");
        cameraToggleState = false;
    }

    // 2. a quick throw has released its grenade: back to the weapon it interrupted
    if (grenadeThrownState) {
        // Must be cleared before the call, or the routine would refuse the way back.
        pullGrenadeState = false;
        SelectWeapon(prevWepToGrenIndex, false, true);
        grenadeThrownState = false;
        offhandThrowActive = false;
    }

    // 3. the controls
    if (input_ && InputAllowed()) HandleInput(now);

    // 4. windows and the paused game's weapon sound
    switching = now < switchTime + kSwitchWindow;
    if (displayingGrenade && now > grenDisplayTime + kGrenadeDisplay) displayingGrenade = false;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchWindow;
    if (aSources.size() > 1 && aSources[1]) {
        AudioSource* s = aSources[1].get();
        if (Time::timeScale() <= 0.0f) {
            if (s->isPlaying()) {
                s->Pause();
                // Remembers that the pause was made here, so that only a sound that was playing is
                // resumed.
                audioPaused = true;
            }
        } else if (audioPaused) {
            s->UnPause();
            audioPaused = false;
        }
    }
}

void PlayerWeapons::LateUpdate() {
    // The weapon in hand follows the switch offset (down while switching, back up after).
    if (GameObject* obj = currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size())
                              ? weaponOrder[currentWeapon].get()
                              : nullptr) {
        float dt = Time::deltaTime();
        if (dt > 0.0f && switchOffset_ != switchMove) {
            // Covers a share of the remaining way each frame: at a share of 0.25, going from 0 to
            // -0.4 gives -0.1, then -0.175. The cap of 1 keeps a long frame from overshooting.
            switchOffset_ = Mathf::Lerp(switchOffset_, switchMove, std::min(1.0f, switchMoveSpeed * dt));
            // Easing by shares only creeps up on its target; the snap ends it, and no more
            // positions are written.
            if (std::fabs(switchOffset_ - switchMove) < 0.001f) switchOffset_ = switchMove;
            obj->transform()->SetLocalPosition(Vector3{0, switchOffset_, 0});
        }
    }
    // The holder stays glued to the camera (as its child it is there already, unless moved).
    if (camera_ && (transform()->position() - camera_->position()).sqrMagnitude() > 1e-8f)
        transform()->SetPosition(camera_->position());
}

// The strings are the names the fields are registered under. Renaming a member is harmless to
// lookups by name as long as its string stays.
void PlayerWeapons::Reflect(TypeBuilder<PlayerWeapons>& t) {
    t.Field("weaponOrder", &PlayerWeapons::weaponOrder)
        .Field("grenadeOrder", &PlayerWeapons::grenadeOrder)
        .Field("firstWeapon", &PlayerWeapons::firstWeapon)
        .Field("maxWeapons", &PlayerWeapons::maxWeapons)
        .Field("backupWeapon", &PlayerWeapons::backupWeapon)
        .Field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
        .Field("totalWeapons", &PlayerWeapons::totalWeapons)
        .Field("currentWeapon", &PlayerWeapons::currentWeapon)
        .Field("currentGrenade", &PlayerWeapons::currentGrenade)
        .Field("switching", &PlayerWeapons::switching)
        .Field("displayingGrenade", &PlayerWeapons::displayingGrenade)
        .Field("pullGrenadeState", &PlayerWeapons::pullGrenadeState)
        .Field("grenadeThrownState", &PlayerWeapons::grenadeThrownState)
        .Field("offhandThrowActive", &PlayerWeapons::offhandThrowActive)
        .Field("cameraToggleState", &PlayerWeapons::cameraToggleState)
        .Field("changesnd", &PlayerWeapons::changesnd)
        .Field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
        .Field("sunLightObj", &PlayerWeapons::sunLightObj)
        .Field("shadeColor", &PlayerWeapons::shadeColor)
        .Field("shellParentTime", &PlayerWeapons::shellParentTime)
        .Field("shellDzParentTime", &PlayerWeapons::shellDzParentTime)
        .Field("shellBtParentTime", &PlayerWeapons::shellBtParentTime)
        .Field("switchMoveSpeed", &PlayerWeapons::switchMoveSpeed);
}
