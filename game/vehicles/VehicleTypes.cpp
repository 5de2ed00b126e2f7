#include "game/vehicles/VehicleTypes.h"

#include "engine/content/Reflect.h"
#include "game/vehicles/ChaseCamera.h"

void RegisterVehicleTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<ChaseCamera>();
}
