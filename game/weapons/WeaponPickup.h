#pragma once
// Weapons and ammunition lying in the world: objects tagged "Usable" that the player
// picks up with the use control ("PickUpItem" with the player object).
//
//   WeaponPickup  the weapon `weaponNumber` of the inventory becomes owned (with
//                 `ammoAmount` more reserve cartridges) and comes up in the player's
//                 hands. With the carry limit reached, the weapon in hand is dropped
//                 first, when it may be. A weapon the player dropped leaves one of these.
//   AmmoPickup    `ammoAmount` reserve cartridges for weapon `weaponNumber`, up to its
//                 limit; left lying while that weapon's reserve is full.
// Each plays its sound at the player and is gone.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

class PlayerWeapons;
class WeaponBehavior;

// The inventory of the player object, through the main camera; null without one.
PlayerWeapons* PlayerInventory();

class WeaponPickup : public eng::Component {
public:
    int weaponNumber = 1;
    int ammoAmount = 0;
    eng::AudioClip* pickupSound = nullptr;

    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<WeaponPickup>& t);
};

class AmmoPickup : public eng::Component {
public:
    int weaponNumber = 1;
    int ammoAmount = 30;
    eng::AudioClip* pickupSound = nullptr;

    bool OnMessage(std::string_view message, const std::any& argument) override;
    static void Reflect(eng::TypeBuilder<AmmoPickup>& t);
};
