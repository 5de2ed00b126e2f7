/*
 * The static flag makes registration happen on the first call only, so several start-up paths may
 * call this without registering a type twice.
 */
#include "engine/dev/DevTypes.h"

#include "engine/dev/ClickCounter.h"
#include "engine/dev/ClickToMove.h"
#include "engine/dev/Spinner.h"

namespace eng {
void RegisterDevTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<Spinner>();
    Types::Register<ClickCounter>();
    Types::Register<ClickToMove>();
    Types::Register<TriggerTint>();
}
}  // namespace eng
