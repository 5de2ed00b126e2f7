/*
 * Sells skins and wearable items for coins and records which one of each is in use. Rows forward
 * their clicks with their id to ShopPanel, which finds the row, takes payment or switches the item
 * in use, saves, and then redraws the rows from the preference store. The store is the truth and a
 * row's state field only mirrors it, so a change must be written there before RefItem or
 * RefWearItem runs. Skins also set Constants::selectedCharacter, which wear items leave alone.
 */
#include "game/menu/ShopPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/ShopRows.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Gives null for an empty button, which SetShown accepts, so the two can be chained without a
// check.
GameObject* ObjectOf(const Handle<Button>& b) { return b ? b->gameObject() : nullptr; }

// These hold the id of the item in use, next to the per-row states; PutInUse writes both so that
// they agree.
const char* kCurrentSkinKey = "PoliceCurrentSkinNum";
const char* kCurrentWearKey = "PoliceCurrentWearNum";
}  // namespace

// ---- rows ----------------------------------------------------------------------------------

void ShopItem::Reflect(TypeBuilder<ShopItem>& t) {
    t.Field("id", &ShopItem::id).Field("price", &ShopItem::price).Field("state", &ShopItem::state);
    t.Field("priceObj", &ShopItem::priceObj).Field("priceText", &ShopItem::priceText);
    t.Field("buyBtn", &ShopItem::buyBtn).Field("UseBtn", &ShopItem::UseBtn).Field("UsedBtn", &ShopItem::UsedBtn);
}

// State 0 shows the price and the buy button, 1 the use button, 2 the in-use mark. Any other
// value, such as 3, is shown as not owned.
void ShopItem::UpdateState(int newState) {
    state = newState;
    bool owned = newState == 1 || newState == 2;
    SetShown(priceObj.get(), !owned);
    SetShown(ObjectOf(buyBtn), !owned);
    SetShown(ObjectOf(UseBtn), newState == 1);
    SetShown(ObjectOf(UsedBtn), newState == 2);
}

void ShopItem::Bind(std::function<void(int)> buy, std::function<void(int)> use) {
    // The id is copied here, so it must be final before Start runs; a later change would not reach
    // the listeners.
    int row = id;
    if (buyBtn) buyBtn->onClick.AddListener([buy, row] { buy(row); });
    if (UseBtn) UseBtn->onClick.AddListener([use, row] { use(row); });
    // The row in use shows a button too; a tap on it is answered with the click alone.
    if (UsedBtn) UsedBtn->onClick.AddListener(PlayButtonSound);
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

// Wired like the skin row but to the wear operations. Ids in both lists count from 0, so the id
// alone does not tell which list a row belongs to.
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

    // A fresh device wears skin 0.
    ShopRows::SeedAndRefresh(skinItems, SaveSkinName, kCurrentSkinKey);
    // Wear rows are not seeded, so none is in use until the player picks one.
    ShopRows::Refresh(wearItems, SaveWearName);
    Constants::selectedCharacter = Prefs::GetInt(kCurrentSkinKey, 0);

    // A missing row still adds an empty handle, which keeps button n lined up with row n. Clearing
    // first keeps a repeated call from doubling the lists.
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
    // Keeps the tab the layout opened with: an inactive or absent WearForm means the role tab. The
    // call also brings the other form and both tab pictures in line.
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

// The two forms take opposite values from one flag, so they are never both switched on here.
void ShopPanel::ShowTab(bool role) {
    SetShown(RoleForm.get(), role);
    SetShown(WearForm.get(), !role);
    // The chosen tab looks raised (Sprites caches the pictures).
    auto on = Sprites::Load("UI/Tab");
    auto off = Sprites::Load("UI/TabOff");
    // Capturing the sprites by reference works because look is called only inside this function.
    auto look = [&on, &off](const Handle<Button>& b, bool selected) {
        if (auto* img = b ? b->GetComponent<UIImage>() : nullptr) img->sprite = selected ? on : off;
    };
    look(RoleBtn, role);
    look(WearBtn, !role);
}

void ShopPanel::Buy(int id) {
    PlayButtonSound();
    SkinItem* item = ShopRows::Row(skinItems, id, "ShopPanel: there is no skin row ");
    // The row is checked first, so an unknown id never reaches Pay. Once Pay answers true the
    // coins are already gone, and the item has to be recorded.
    if (!item || !ShopRows::Pay(item->price)) return;
    // Buying stores 1, owned; putting the skin on is a separate step through Use.
    Prefs::SetInt(SaveSkinName + std::to_string(item->id), 1);
    // The carousel's character of the same index comes with the skin.
    Prefs::SetInt("Character" + std::to_string(id), 1);
    // Coins, skin and character flag are written out before any display is refreshed.
    Prefs::Save();
    ShopRows::RefreshHubCoins();
    ChangeCoins();
    RefItem();
    ShopRows::ConfirmPurchase();
}

void ShopPanel::Use(int id) {
    PlayButtonSound();
    SkinItem* item = ShopRows::Row(skinItems, id, "ShopPanel: there is no skin row ");
    if (!item) return;
    // With skin 0 in use and 2 chosen, row 0 drops from 2 to 1, row 2 becomes 2, and both the
    // current key and selectedCharacter end up as 2.
    ShopRows::PutInUse(skinItems, item->id, SaveSkinName, kCurrentSkinKey);
    Constants::selectedCharacter = Prefs::GetInt(kCurrentSkinKey, 0);
    Prefs::Save();
    RefItem();
}

// Follows the same steps as Buy, without a character flag, since a wear item unlocks no carousel
// entry.
void ShopPanel::BuyWear(int id) {
    PlayButtonSound();
    WearItem* item = ShopRows::Row(wearItems, id, "ShopPanel: there is no wear row ");
    if (!item || !ShopRows::Pay(item->price)) return;
    Prefs::SetInt(SaveWearName + std::to_string(item->id), 1);
    Prefs::Save();
    ShopRows::RefreshHubCoins();
    ChangeCoins();
    RefWearItem();
    ShopRows::ConfirmPurchase();
}

void ShopPanel::UseWear(int id) {
    PlayButtonSound();
    WearItem* item = ShopRows::Row(wearItems, id, "ShopPanel: there is no wear row ");
    if (!item) return;
    ShopRows::PutInUse(wearItems, item->id, SaveWearName, kCurrentWearKey);
    Prefs::Save();
    // The whole list is redrawn because two rows can change: the one put on and the one taken off.
    RefWearItem();
}

void ShopPanel::RefItem() { ShopRows::Refresh(skinItems, SaveSkinName); }

void ShopPanel::RefWearItem() { ShopRows::Refresh(wearItems, SaveWearName); }
