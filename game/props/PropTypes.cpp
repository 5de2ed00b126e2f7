/*
 * Passes the concrete prop components to the engine's type registry, one Register call per class,
 * from a single function.
 */
#include "game/props/PropTypes.h"

#include "engine/content/Reflect.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/Footsteps.h"
#include "game/props/GrenadeObject.h"
#include "game/props/MineExplosion.h"
#include "game/props/MovingPlatform.h"
#include "game/props/ObjectPool.h"
#include "game/props/PlayerZones.h"
#include "game/props/PooledEffect.h"
#include "game/props/ShellEjection.h"
#include "game/props/VitalsPickup.h"

// VitalsPickup is not in the list: its Feed is pure virtual, so only its three subclasses can be
// made. PoolEntry is a field value of ObjectPool with its own codec, not a component, and has no
// line here either.
void RegisterPropTypes() {
    eng::Types::Register<WaterZone>();
    eng::Types::Register<Ladder>();
    eng::Types::Register<EdgeClimbTrigger>();
    eng::Types::Register<EdgeClimbTriggerActivate>();
    eng::Types::Register<MovingPlatform>();
    eng::Types::Register<Footsteps>();
    eng::Types::Register<HealthPickup>();
    eng::Types::Register<FoodPickup>();
    eng::Types::Register<DrinkPickup>();
    eng::Types::Register<ObjectPool>();
    eng::Types::Register<BreakableObject>();
    eng::Types::Register<ExplosiveObject>();
    eng::Types::Register<MineExplosion>();
    eng::Types::Register<AppleFall>();
    eng::Types::Register<GrenadeObject>();
    eng::Types::Register<ShellEjection>();
    eng::Types::Register<PooledEffect>();
}
