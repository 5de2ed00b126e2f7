/*
 * Registers the weapon components with the engine's type registry, the inventory, impact and
 * pickup types included.
 */
#include "game/weapons/WeaponTypes.h"

#include "engine/content/Reflect.h"
#include "game/weapons/BulletMark.h"
#include "game/weapons/CrosshairTint.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/TracerObject.h"
#include "game/weapons/WeaponBehavior.h"
#include "game/weapons/WeaponEffects.h"
#include "game/weapons/WeaponPickup.h"

// A component that content files name needs its line here, or loading them meets an unknown type.
void RegisterWeaponTypes() {
    eng::Types::Register<PlayerWeapons>();
    eng::Types::Register<WeaponEffects>();
    eng::Types::Register<BulletMark>();
    eng::Types::Register<TracerObject>();
    eng::Types::Register<CrosshairTint>();
    eng::Types::Register<WeaponBehavior>();
    eng::Types::Register<WeaponPickup>();
    eng::Types::Register<AmmoPickup>();
}
