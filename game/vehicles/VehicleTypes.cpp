/*
 * Registers this folder's component types with the engine's type registry, and the static flag
 * turns every later call into a no-op.
 */
#include "game/vehicles/VehicleTypes.h"

#include "engine/content/Reflect.h"
#include "game/vehicles/BikeReadout.h"
#include "game/vehicles/ChaseCamera.h"
#include "game/vehicles/Motorbike.h"

void RegisterVehicleTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<Motorbike>();
    eng::Types::Register<ChaseCamera>();
    eng::Types::Register<BikeReadout>();
}
