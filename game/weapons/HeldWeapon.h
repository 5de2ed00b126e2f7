#pragma once
// What the player core asks of the weapon in hand: aiming and blocking rules, jumping
// while aiming, the firing interval. WeaponBehavior implements it; empty hands are no
// weapon (PlayerWeapons::CurrentWeapon() is null).
#include "engine/audio/AudioClip.h"

class HeldWeapon {
public:
    virtual ~HeldWeapon() = default;
    virtual bool CanZoom() const = 0;
    virtual bool CanJumpZoom() const = 0;   // may jump while aiming
    virtual bool IsReloading() const = 0;
    virtual bool ZoomIsBlock() const = 0;   // aiming raises a guard instead of the sights
    virtual float BlockDefense() const = 0;
    virtual float BlockCoverage() const = 0;  // cosine the attacker must lie within
    virtual bool OnlyBlocksMelee() const = 0;
    virtual bool HitCancelsBlock() const = 0;
    virtual bool InFiringInterval() const = 0;  // the last shot plus the fire rate lies ahead
    virtual eng::AudioClip* BlockSound() const = 0;
};
