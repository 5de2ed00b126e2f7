#include "game/menu/SkinShopPanel.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/MainPanel.h"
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
    for (auto& item : skinItems) {
        if (!item) continue;
        if (item->id == 0 && Prefs::GetInt(SaveSkinName + "0") == 0) {
            Prefs::SetInt(SaveSkinName + "0", 2);
            Prefs::SetInt(SaveCurrentSkinName, 0);
            Prefs::Save();
        }
        item->UpdateState(Prefs::GetInt(SaveSkinName + std::to_string(item->id)));
    }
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
    if (id < 0 || id >= static_cast<int>(skinItems.size()) || !skinItems[id]) {
        Log::Line("SkinShopPanel: there is no skin row " + std::to_string(id));
        return;
    }
    int price = skinItems[id]->price;
    BrawnManager& store = BrawnManager::Instance();
    if (store.Coins() < price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    store.DelCoins(price);
    Prefs::SetInt(SaveSkinName + std::to_string(id), 1);
    Prefs::Save();
    if (MainPanel* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
    ChangeCoins();
    RefItem();
}

void SkinShopPanel::Use(int id) {
    PlayButtonSound();
    if (id < 0 || id >= static_cast<int>(skinItems.size()) || !skinItems[id]) {
        Log::Line("SkinShopPanel: there is no skin row " + std::to_string(id));
        return;
    }
    for (auto& item : skinItems) {
        if (!item) continue;
        std::string key = SaveSkinName + std::to_string(item->id);
        if (Prefs::GetInt(key) == 2) Prefs::SetInt(key, 1);
    }
    int chosen = skinItems[id]->id;
    Prefs::SetInt(SaveSkinName + std::to_string(chosen), 2);
    Prefs::SetInt(SaveCurrentSkinName, chosen);
    Prefs::Save();
    RefItem();
}

void SkinShopPanel::RefItem() {
    for (auto& item : skinItems)
        if (item) item->UpdateState(Prefs::GetInt(SaveSkinName + std::to_string(item->id)));
}
