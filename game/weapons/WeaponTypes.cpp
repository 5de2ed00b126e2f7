#include "game/weapons/WeaponTypes.h"

#include "engine/content/Reflect.h"
#include "game/weapons/PlayerWeapons.h"

void RegisterWeaponTypes() { eng::Types::Register<PlayerWeapons>(); }
