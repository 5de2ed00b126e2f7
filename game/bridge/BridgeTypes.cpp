/*
 * Registers the bridge's components with the content loader's type registry. The static flag goes
 * up before the first registration, so repeated or nested calls do nothing more.
 */
#include "game/bridge/BridgeTypes.h"

#include "engine/content/Reflect.h"
#include "game/bridge/AdViews.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/bridge/HostOverlay.h"
#include "game/bridge/JADMask.h"
#include "game/bridge/JPrivacyPolicy.h"

void RegisterBridgeTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<ClientIdeMessage>();
    eng::Types::Register<JPrivacyPolicy>();
    eng::Types::Register<JPPDetails>();
    eng::Types::Register<JADMask>();
    eng::Types::Register<ADCanvasInfo>();
    eng::Types::Register<ADCanvasIconInfo>();
    eng::Types::Register<HostOverlay>();
}
