/*
 * Pays coins for a watched video. The free button asks ClientIdeSystem for the video, and the
 * answer either reaches GrantCoins, which credits the store, updates the balances and closes the
 * offer, or shows a failure alert. Init wires both buttons, and showing or hiding the panel also
 * calls AdShow.
 */
#include "game/menu/GetCoinsPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

void GetCoinsPanel::Reflect(eng::TypeBuilder<GetCoinsPanel>& t) {
    t.Base<BasePanel>();
    t.Field("noBtn", &GetCoinsPanel::noBtn).Field("freeBtn", &GetCoinsPanel::freeBtn);
}

void GetCoinsPanel::Init() {
    if (noBtn) noBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<GetCoinsPanel>();
        PlayButtonSound();
    });
    if (freeBtn) freeBtn->onClick.AddListener([this] {
        GetCoins();
        PlayButtonSound();
    });
}

void GetCoinsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void GetCoinsPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void GetCoinsPanel::GetCoins() {
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, VideoCallback([](bool ok) {
        if (ok) {
            GrantCoins();
        } else {
            AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
        }
    }));
}

void GetCoinsPanel::GrantCoins() {
    // The store is credited first because the ChangeCoins calls below refresh from it;
    // GunShopPanel, for one, prints BrawnManager's current balance.
    BrawnManager::Instance().AddCoins(kRewardCoins);
    // Every balance on screen follows at once; a shop not loaded yet is loaded hidden.
    UIManager& ui = UIManager::Instance();
    if (MainPanel* main = ui.GetPanel<MainPanel>()) main->ChangeCoins();
    if (ShopPanel* shop = ui.GetPanel<ShopPanel>()) shop->ChangeCoins();
    if (GunShopPanel* guns = ui.GetPanel<GunShopPanel>()) guns->ChangeCoins();
    ui.HidePanel<GetCoinsPanel>();
    // The amount is spelled out in both texts, so a new kRewardCoins needs new texts too.
    AdShow::AdAlert("恭喜成功领取2000金币!", "Congratulations on successfully get 2000 coins!");
}
