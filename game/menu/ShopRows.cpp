/*
 * Settles shop purchases: takes the price or opens the coin offer, then updates the hub and
 * confirms.
 */
#include "game/menu/ShopRows.h"

#include "game/bridge/AdShow.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/MsgPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

bool ShopRows::Pay(int price) {
    BrawnManager& store = BrawnManager::Instance();
    // Nothing is deducted on this path; a balance equal to the price passes.
    if (store.Coins() < price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return false;
    }
    store.DelCoins(price);
    return true;
}

void ShopRows::ConfirmPurchase() { MsgPanel::Show(AdShow::AdFanYi("购买商品成功!", "Buy item successful!")); }

void ShopRows::RefreshHubCoins() {
    if (MainPanel* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
}
