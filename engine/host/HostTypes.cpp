/*
 * Registers the overlay type on the first call; the static flag makes later calls return early.
 */
#include "engine/host/HostTypes.h"

#include "engine/host/HostOverlay.h"

namespace eng {
void RegisterHostTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<HostOverlay>();
}
}  // namespace eng
