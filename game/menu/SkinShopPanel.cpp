/*
 * Sells and selects skins by keeping one stored flag per skin id and leaving the row work to
 * ShopRows. Init fills the coin label, hooks the buttons and seeds the rows. Buy and Use then
 * change the stored state first and redraw the rows from it through RefItem, under the same key
 * prefix Init seeded them with.
 */
#include "game/menu/SkinShopPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/ShopRows.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

using namespace eng;

void SkinShopPanel::Reflect(TypeBuilder<SkinShopPanel>& t) {
    t.Base<BasePanel>();
    t.Field("coins", &SkinShopPanel::coins).Field("CloseBtn", &SkinShopPanel::CloseBtn);
    t.Field("GetCoinsBtn", &SkinShopPanel::GetCoinsBtn).Field("skinItems", &SkinShopPanel::skinItems);
}

void SkinShopPanel::Init() {
    ChangeCoins();
    if (CloseBtn) CloseBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<SkinShopPanel>();
        PlayButtonSound();
    });
    if (GetCoinsBtn) GetCoinsBtn->onClick.AddListener([] {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        PlayButtonSound();
    });
    ShopRows::SeedAndRefresh(skinItems, SaveSkinName, SaveCurrentSkinName);
}

void SkinShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SkinShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void SkinShopPanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void SkinShopPanel::Buy(int id) {
    PlayButtonSound();
    SkinItem* item = ShopRows::Row(skinItems, id, "SkinShopPanel: there is no skin row ");
    // The order matters: a missing row returns before Pay is reached, so an unknown id costs
    // nothing, and the flag below is written only after Pay has returned true.
    if (!item || !ShopRows::Pay(item->price)) return;
    // One key per skin: id 3 is kept under "TundraItemSkin3".
    Prefs::SetInt(SaveSkinName + std::to_string(id), 1);
    Prefs::Save();
    ShopRows::RefreshHubCoins();
    // The hub and this panel each have their own coin label, so both are redrawn after the
    // payment.
    ChangeCoins();
    RefItem();
    ShopRows::ConfirmPurchase();
}

void SkinShopPanel::Use(int id) {
    PlayButtonSound();
    SkinItem* item = ShopRows::Row(skinItems, id, "SkinShopPanel: there is no skin row ");
    if (!item) return;
    ShopRows::PutInUse(skinItems, item->id, SaveSkinName, SaveCurrentSkinName);
    Prefs::Save();
    RefItem();
}

void SkinShopPanel::RefItem() { ShopRows::Refresh(skinItems, SaveSkinName); }
