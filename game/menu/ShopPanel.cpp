#include "game/menu/ShopPanel.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/MainPanel.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

GameObject* ObjectOf(const Handle<Button>& b) { return b ? b->gameObject() : nullptr; }

const char* kCurrentSkinKey = "PoliceCurrentSkinNum";
const char* kCurrentWearKey = "PoliceCurrentWearNum";
}  // namespace

// ---- rows ----------------------------------------------------------------------------------

void ShopItem::Reflect(TypeBuilder<ShopItem>& t) {
    t.Field("id", &ShopItem::id).Field("price", &ShopItem::price).Field("state", &ShopItem::state);
    t.Field("priceObj", &ShopItem::priceObj).Field("priceText", &ShopItem::priceText);
    t.Field("buyBtn", &ShopItem::buyBtn).Field("UseBtn", &ShopItem::UseBtn).Field("UsedBtn", &ShopItem::UsedBtn);
}

void ShopItem::UpdateState(int newState) {
    state = newState;
    bool owned = newState == 1 || newState == 2;
    SetShown(priceObj.get(), !owned);
    SetShown(ObjectOf(buyBtn), !owned);
    SetShown(ObjectOf(UseBtn), newState == 1);
    SetShown(ObjectOf(UsedBtn), newState == 2);
}

void ShopItem::Bind(std::function<void(int)> buy, std::function<void(int)> use) {
    int row = id;
    if (buyBtn) buyBtn->onClick.AddListener([buy, row] { buy(row); });
    if (UseBtn) UseBtn->onClick.AddListener([use, row] { use(row); });
}

void SkinItem::Start() {
    if (priceText) priceText->text = "X" + std::to_string(price);
    Bind([](int row) {
             if (ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>()) shop->Buy(row);
         },
         [](int row) {
             if (ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>()) shop->Use(row);
         });
}

void WearItem::Start() {
    if (priceText) priceText->text = std::to_string(price);
    Bind([](int row) {
             if (ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>()) shop->BuyWear(row);
         },
         [](int row) {
             if (ShopPanel* shop = UIManager::Instance().GetPanel<ShopPanel>()) shop->UseWear(row);
         });
}

// ---- panel ---------------------------------------------------------------------------------

void ShopPanel::Reflect(TypeBuilder<ShopPanel>& t) {
    t.Base<BasePanel>();
    t.Field("coins", &ShopPanel::coins).Field("nextBtn", &ShopPanel::nextBtn).Field("CloseBtn", &ShopPanel::CloseBtn);
    t.Field("RoleBtn", &ShopPanel::RoleBtn).Field("WearBtn", &ShopPanel::WearBtn);
    t.Field("GetCoinsBtn", &ShopPanel::GetCoinsBtn);
    t.Field("RoleForm", &ShopPanel::RoleForm).Field("WearForm", &ShopPanel::WearForm);
    t.Field("skinItems", &ShopPanel::skinItems).Field("wearItems", &ShopPanel::wearItems);
    t.Field("skinBuyBtns", &ShopPanel::skinBuyBtns).Field("skinUseBtns", &ShopPanel::skinUseBtns);
    t.Field("skinUsedBtns", &ShopPanel::skinUsedBtns).Field("wearBuyBtns", &ShopPanel::wearBuyBtns);
    t.Field("wearUseBtns", &ShopPanel::wearUseBtns).Field("wearUsedBtns", &ShopPanel::wearUsedBtns);
}

void ShopPanel::Init() {
    ChangeCoins();
    if (nextBtn) nextBtn->onClick.AddListener([] {
        UIManager::Instance().ShowPanel<GunShopPanel>();
        PlayButtonSound();
    });
    if (CloseBtn) CloseBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<ShopPanel>();
        PlayButtonSound();
    });
    if (GetCoinsBtn) GetCoinsBtn->onClick.AddListener([] {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        PlayButtonSound();
    });
    Handle<ShopPanel> self(this);
    if (RoleBtn) RoleBtn->onClick.AddListener([self] {
        if (ShopPanel* p = self.get()) p->ChangeRoleForm();
        PlayButtonSound();
    });
    if (WearBtn) WearBtn->onClick.AddListener([self] {
        if (ShopPanel* p = self.get()) p->ChangeWearForm();
        PlayButtonSound();
    });

    for (auto& item : skinItems) {
        if (!item) continue;
        // A fresh device wears skin 0.
        if (item->id == 0 && Prefs::GetInt(SaveSkinName + "0") == 0) {
            Prefs::SetInt(SaveSkinName + "0", 2);
            Prefs::SetInt(kCurrentSkinKey, 0);
            Prefs::Save();
        }
        item->UpdateState(Prefs::GetInt(SaveSkinName + std::to_string(item->id)));
    }
    for (auto& item : wearItems)
        if (item) item->UpdateState(Prefs::GetInt(SaveWearName + std::to_string(item->id)));
    Constants::selectedCharacter = Prefs::GetInt(kCurrentSkinKey, 0);

    auto gather = [](const auto& items, auto pick, std::vector<Handle<Button>>& out) {
        out.clear();
        for (auto& item : items) out.push_back(item ? pick(*item) : Handle<Button>());
    };
    gather(skinItems, [](const ShopItem& i) { return i.buyBtn; }, skinBuyBtns);
    gather(skinItems, [](const ShopItem& i) { return i.UseBtn; }, skinUseBtns);
    gather(skinItems, [](const ShopItem& i) { return i.UsedBtn; }, skinUsedBtns);
    gather(wearItems, [](const ShopItem& i) { return i.buyBtn; }, wearBuyBtns);
    gather(wearItems, [](const ShopItem& i) { return i.UseBtn; }, wearUseBtns);
    gather(wearItems, [](const ShopItem& i) { return i.UsedBtn; }, wearUsedBtns);
    ShowTab(!WearForm || !WearForm->activeSelf());
}

void ShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void ShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void ShopPanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void ShopPanel::ChangeRoleForm() { ShowTab(true); }
void ShopPanel::ChangeWearForm() { ShowTab(false); }

void ShopPanel::ShowTab(bool role) {
    SetShown(RoleForm.get(), role);
    SetShown(WearForm.get(), !role);
    // The chosen tab looks raised (Sprites caches the pictures).
    auto on = Sprites::Load("UI/Tab");
    auto off = Sprites::Load("UI/TabOff");
    auto look = [&on, &off](const Handle<Button>& b, bool selected) {
        if (auto* img = b ? b->GetComponent<UIImage>() : nullptr) img->sprite = selected ? on : off;
    };
    look(RoleBtn, role);
    look(WearBtn, !role);
}

void ShopPanel::Buy(int id) {
    PlayButtonSound();
    if (id < 0 || id >= static_cast<int>(skinItems.size()) || !skinItems[id]) {
        Log::Line("ShopPanel: there is no skin row " + std::to_string(id));
        return;
    }
    SkinItem& item = *skinItems[id];
    BrawnManager& store = BrawnManager::Instance();
    if (store.Coins() < item.price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    store.DelCoins(item.price);
    Prefs::SetInt(SaveSkinName + std::to_string(item.id), 1);
    // The carousel's character of the same index comes with the skin.
    Prefs::SetInt("Character" + std::to_string(id), 1);
    Prefs::Save();
    if (MainPanel* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
    ChangeCoins();
    RefItem();
}

void ShopPanel::Use(int id) {
    PlayButtonSound();
    if (id < 0 || id >= static_cast<int>(skinItems.size()) || !skinItems[id]) {
        Log::Line("ShopPanel: there is no skin row " + std::to_string(id));
        return;
    }
    for (auto& item : skinItems) {
        if (!item) continue;
        std::string key = SaveSkinName + std::to_string(item->id);
        if (Prefs::GetInt(key) == 2) Prefs::SetInt(key, 1);
    }
    int chosen = skinItems[id]->id;
    Prefs::SetInt(SaveSkinName + std::to_string(chosen), 2);
    Prefs::SetInt(kCurrentSkinKey, chosen);
    Constants::selectedCharacter = Prefs::GetInt(kCurrentSkinKey, 0);
    Prefs::Save();
    RefItem();
}

void ShopPanel::BuyWear(int id) {
    if (id < 0 || id >= static_cast<int>(wearItems.size()) || !wearItems[id]) {
        Log::Line("ShopPanel: there is no wear row " + std::to_string(id));
        return;
    }
    WearItem& item = *wearItems[id];
    BrawnManager& store = BrawnManager::Instance();
    if (store.Coins() < item.price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    store.DelCoins(item.price);
    Prefs::SetInt(SaveWearName + std::to_string(item.id), 1);
    Prefs::Save();
    if (MainPanel* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
    ChangeCoins();
    RefWearItem();
}

void ShopPanel::UseWear(int id) {
    if (id < 0 || id >= static_cast<int>(wearItems.size()) || !wearItems[id]) {
        Log::Line("ShopPanel: there is no wear row " + std::to_string(id));
        return;
    }
    for (auto& item : wearItems) {
        if (!item) continue;
        std::string key = SaveWearName + std::to_string(item->id);
        if (Prefs::GetInt(key) == 2) Prefs::SetInt(key, 1);
    }
    int chosen = wearItems[id]->id;
    Prefs::SetInt(SaveWearName + std::to_string(chosen), 2);
    Prefs::SetInt(kCurrentWearKey, chosen);
    Prefs::Save();
    RefWearItem();
}

void ShopPanel::RefItem() {
    for (auto& item : skinItems)
        if (item) item->UpdateState(Prefs::GetInt(SaveSkinName + std::to_string(item->id)));
}

void ShopPanel::RefWearItem() {
    for (auto& item : wearItems)
        if (item) item->UpdateState(Prefs::GetInt(SaveWearName + std::to_string(item->id)));
}
