#pragma once
// What the player core asks of the weapon in hand: aiming and blocking rules, jumping
// while aiming, the firing interval. A weapon component implements it; empty hands
// are no weapon (PlayerWeapons::CurrentWeapon() is null).
#include "engine/audio/AudioClip.h"

class HeldWeapon {
public:
    virtual ~HeldWeapon() = default;
    virtual bool canZoom() const = 0;
    virtual bool canJumpZoom() const = 0;   // may jump while aiming
    virtual bool reloading() const = 0;
    virtual bool zoomIsBlock() const = 0;   // aiming raises a guard instead of the sights
    virtual float blockDefenseAmt() const = 0;
    virtual float blockCoverage() const = 0;  // cosine the attacker must lie within
    virtual bool onlyBlockMelee() const = 0;
    virtual bool hitCancelsBlock() const = 0;
    virtual bool inFiringInterval() const = 0;  // the last shot plus the fire rate lies ahead
    virtual eng::AudioClip* blockSound() const = 0;
};
