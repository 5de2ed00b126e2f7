/*
 * Answers the "PickUpItem" message for both kinds of pickup. The handlers share one path: find who
 * picks up, look up the weapon by number in the inventory, change its reserve, play the sound and
 * destroy the pickup. The inventory comes from the main camera, not from the picker. A refused
 * pickup still returns true, since the message was understood; false means a different message.
 */
#include "game/weapons/WeaponPickup.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "game/player/CameraControl.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

using namespace eng;

PlayerWeapons* PlayerInventory() {
    CameraControl* cam = CameraControl::Main();
    return cam && cam->weaponObj ? cam->weaponObj->GetComponent<PlayerWeapons>() : nullptr;
}

namespace {
// The object that picks the item up: the message's argument, else the player (a script's
// or a tool's message carries none).
GameObject* PickerOf(const std::any& argument) {
    // Only an argument of exactly this pointer type matches, and a null one is returned as null
    // without trying the camera.
    if (auto* const* who = std::any_cast<GameObject*>(&argument)) return *who;
    CameraControl* cam = CameraControl::Main();
    return cam ? cam->playerObj.get() : nullptr;
}

// With 990 in reserve and a limit of 999, adding 30 gives 999 and the rest is lost.
void AddReserve(WeaponBehavior& w, int amount) { w.ammo = std::clamp(w.ammo + amount, 0, w.maxAmmo); }

void PlayAt(GameObject* player, AudioClip* clip) {
    if (clip && player)
        if (auto* source = player->GetComponent<AudioSource>()) source->PlayOneShot(clip);
}
}  // namespace

bool WeaponPickup::OnMessage(std::string_view message, const std::any& argument) {
    if (message != "PickUpItem") return false;
    GameObject* player = PickerOf(argument);
    PlayerWeapons* inv = PlayerInventory();
    WeaponBehavior* w = inv ? inv->Weapon(weaponNumber) : nullptr;
    // The IsDestroying test stops a second message from granting the same pickup twice.
    if (!player || !w || gameObject()->IsDestroying()) return true;
    // A weapon already owned, or one that does not count towards the total, skips the carry limit.
    if (!w->haveWeapon && w->addsToTotalWeaps && inv->totalWeapons >= inv->maxWeapons) {
        WeaponBehavior* held = inv->CurrentWeaponBehaviorComponent.get();
        if (!held || !held->droppable || inv->currentWeapon == 0) return true;  // hands full
        inv->DropWeapon(inv->currentWeapon);
    }
    // Set before the inventory calls below, so both find the weapon owned and its reserve filled.
    w->haveWeapon = true;
    AddReserve(*w, ammoAmount);
    inv->UpdateTotalWeapons();
    inv->SelectWeapon(weaponNumber);
    PlayAt(player, pickupSound);
    Destroy(gameObject());
    return true;
}

bool AmmoPickup::OnMessage(std::string_view message, const std::any& argument) {
    if (message != "PickUpItem") return false;
    GameObject* player = PickerOf(argument);
    PlayerWeapons* inv = PlayerInventory();
    WeaponBehavior* w = inv ? inv->Weapon(weaponNumber) : nullptr;
    // Ownership is not asked for, so reserve can build up for a weapon the player lacks.
    if (!player || !w || gameObject()->IsDestroying() || w->ammo >= w->maxAmmo) return true;
    AddReserve(*w, ammoAmount);
    PlayAt(player, pickupSound);
    Destroy(gameObject());
    return true;
}

void WeaponPickup::Reflect(TypeBuilder<WeaponPickup>& t) {
    t.Field("weaponNumber", &WeaponPickup::weaponNumber)
        .Field("ammoAmount", &WeaponPickup::ammoAmount)
        .Field("pickupSound", &WeaponPickup::pickupSound);
}

void AmmoPickup::Reflect(TypeBuilder<AmmoPickup>& t) {
    t.Field("weaponNumber", &AmmoPickup::weaponNumber)
        .Field("ammoAmount", &AmmoPickup::ammoAmount)
        .Field("pickupSound", &AmmoPickup::pickupSound);
}
