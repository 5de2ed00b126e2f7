/*
 * Enters the menu's component types into the engine's type registry. The one function walks a
 * fixed list and is guarded by a flag, so repeated calls do nothing. Each type is passed as a
 * template argument, which is why its header has to be included here.
 */
#include "game/menu/MenuTypes.h"

#include "engine/content/Reflect.h"
#include "game/menu/LevelPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/GunSelection.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/BrawnPanel.h"
#include "game/menu/UnlockPanel.h"
#include "game/menu/PackPanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/ExitPanel.h"
#include "game/menu/LogoutPanel.h"
#include "game/menu/MsgPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/menu/SidebarPanel.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/SoundSwitchButton.h"
#include "game/menu/ShopPanel.h"
#include "game/menu/SkinShopPanel.h"
#include "game/menu/UnlockSkinShopPanel.h"
#include "game/menu/WearEquip.h"
#include "game/menu/SignPanel.h"
#include "game/menu/TurnPanel.h"
#include "game/menu/GirdPanel.h"
#include "game/menu/DrawPanel.h"
#include "game/menu/JOperateFunction.h"
#include "game/menu/FDPanel.h"
#include "game/menu/FDYPanel.h"

void RegisterMenuTypes() {
    // The flag is raised before the first registration, so even a call made from within the list
    // returns at once. It is a plain bool without a lock, so calls belong on one thread.
    static bool done = false;
    if (done) return;
    done = true;
    eng::Types::Register<MainPanel>();
    eng::Types::Register<LevelPanel>();
    eng::Types::Register<GunSelection>();
    eng::Types::Register<GetCoinsPanel>();
    eng::Types::Register<BrawnPanel>();
    eng::Types::Register<UnlockPanel>();
    eng::Types::Register<PackPanel>();
    eng::Types::Register<SettingPanel>();
    eng::Types::Register<ExitPanel>();
    eng::Types::Register<LogoutPanel>();
    eng::Types::Register<MsgPanel>();
    eng::Types::Register<TipsPanel>();
    eng::Types::Register<SidebarPanel>();
    // Parts used by the panels, such as GunsItem or SkinItem, are components too and need their
    // own line; including the header that declares them does not register them. A new component
    // therefore takes an include, if its header is not listed yet, and an entry here.
    eng::Types::Register<GunsItem>();
    eng::Types::Register<GunShopPanel>();
    eng::Types::Register<SkinItem>();
    eng::Types::Register<WearItem>();
    eng::Types::Register<ShopPanel>();
    eng::Types::Register<SkinShopPanel>();
    eng::Types::Register<UnlockSkinItem>();
    eng::Types::Register<UnlockSkinShopPanel>();
    eng::Types::Register<WearEquip>();
    eng::Types::Register<SignPanel>();
    eng::Types::Register<SoundSwitchButton>();
    eng::Types::Register<TurnPanel>();
    eng::Types::Register<GirdItem>();
    eng::Types::Register<GirdImg>();
    eng::Types::Register<GirdPanel>();
    eng::Types::Register<goLuckyDraw>();
    eng::Types::Register<DrawPanel>();
    eng::Types::Register<JOperateFunction>();
    eng::Types::Register<FDScene>();
    eng::Types::Register<FDYScene>();
    eng::Types::Register<FDPanel>();
    eng::Types::Register<RainAnime>();
    eng::Types::Register<FDYPanel>();
}
