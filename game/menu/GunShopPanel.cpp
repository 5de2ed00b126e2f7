/*
 * Shows one weapon at a time and sells it for coins. The arrows step the carousel, which stores
 * its index under "WeaponSelect"; Refresh reads that index back and GetGun displays the weapon,
 * its bars and its ownership. BuyGun takes the price from BrawnManager, stores the owned flag and
 * runs the same display path again. The preferences hold the lasting state, while selectGunId and
 * each item's state only mirror the last display.
 */
#include "game/menu/GunShopPanel.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/GunSelection.h"
#include "game/menu/LevelPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/ShopRows.h"
#include "game/menu/WeaponList.h"
#include "game/scenes/LoadPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

using eng::Handle;

void GunsItem::Reflect(eng::TypeBuilder<GunsItem>& t) {
    t.Field("id", &GunsItem::id).Field("name", &GunsItem::name).Field("nameCh", &GunsItem::nameCh);
    t.Field("price", &GunsItem::price).Field("state", &GunsItem::state);
    t.Field("Damage", &GunsItem::Damage).Field("Accuracy", &GunsItem::Accuracy);
    t.Field("FireRate", &GunsItem::FireRate).Field("Portablity", &GunsItem::Portablity);
    t.Field("Bullets", &GunsItem::Bullets);
}

void GunShopPanel::Reflect(eng::TypeBuilder<GunShopPanel>& t) {
    t.Base<BasePanel>();
    t.Field("gunsItems", &GunShopPanel::gunsItems).Field("buyBtn", &GunShopPanel::buyBtn);
    t.Field("GunName", &GunShopPanel::GunName).Field("GunPrice", &GunShopPanel::GunPrice);
    t.Field("damageBar", &GunShopPanel::damageBar).Field("accuracyBar", &GunShopPanel::accuracyBar);
    t.Field("fireRateBar", &GunShopPanel::fireRateBar).Field("portablityBar", &GunShopPanel::portablityBar);
    t.Field("bulletsBar", &GunShopPanel::bulletsBar).Field("coins", &GunShopPanel::coins);
    t.Field("coinsBtn", &GunShopPanel::coinsBtn).Field("closeBtn", &GunShopPanel::closeBtn);
    t.Field("NextBtn", &GunShopPanel::NextBtn).Field("rightBtn", &GunShopPanel::rightBtn);
    t.Field("leftBtn", &GunShopPanel::leftBtn);
    t.Field("gunHolder", &GunShopPanel::gunHolder).Field("weaponList", &GunShopPanel::weaponList);
}

// ---- building -----------------------------------------------------------------------------

void GunShopPanel::Awake() {
    BasePanel::Awake();
    // Weapons listed by the template take precedence; the list file is read only when there are
    // none.
    if (gunsItems.empty()) BuildItems(LoadWeaponList(weaponList));
}

// Builds one inactive display object per list entry, with its data in a GunsItem. The entry's
// position becomes the id, so the order of the list file decides which stored flag and which
// carousel index belong to a weapon.
void GunShopPanel::BuildItems(const std::vector<WeaponInfo>& list) {
    if (!gunHolder) {
        if (!list.empty()) eng::Log::Line("GunShopPanel: no gunHolder to put the weapons in");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const WeaponInfo& w = list[i];
        eng::Json image = {{"type", "Image"}, {"preserveAspect", true}, {"raycastTarget", false}};
        // The key is added only for a named sprite, so an entry without one yields an image node
        // with no sprite field.
        if (!w.sprite.empty()) image["sprite"] = w.sprite;
        // Anchors from 0 to 1 with a zero sizeDelta stretch the object over the whole holder. It
        // starts inactive because GetGun switches on the one to show.
        eng::Json node = {
            {"name", w.key},
            {"active", false},
            {"components",
             {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}},
              image,
              {{"type", "GunsItem"}, {"id", static_cast<int>(i)}, {"name", w.name}, {"nameCh", w.nameCh},
               {"price", w.price}, {"Damage", w.Damage}, {"Accuracy", w.Accuracy}, {"FireRate", w.FireRate},
               {"Portablity", w.Portablity}, {"Bullets", w.Bullets}}}}};
        eng::GameObject* go = eng::InstantiateJson(node, weaponList + " [" + std::to_string(i) + "]", gunHolder->transform());
        // A failed build still adds an empty handle, so later weapons keep position equal to id:
        // if entry 1 fails, weapon 2 stays at index 2 and ValidId rejects 1.
        gunsItems.push_back(Handle<GunsItem>(go ? go->GetComponent<GunsItem>() : nullptr));
    }
}

// ---- life ---------------------------------------------------------------------------------

void GunShopPanel::Init() {
    // The menu scene's carousel; the root canvas of the panels has the same name, so the
    // carousel is told apart by its component.
    for (GunSelection* g : eng::FindObjectsOfType<GunSelection>(true))
        if (g->gameObject()->name == "Canvas") {
            gunSelection = g;
            break;
        }
    if (!gunSelection)
        eng::Log::Line("GunShopPanel: no GunSelection on \"Canvas\"; the arrows only re-read \"WeaponSelect\"");
    ChangeCoins();

    UIManager& ui = UIManager::Instance();
    if (coinsBtn) coinsBtn->onClick.AddListener([&ui] {
        ui.ShowPanel<GetCoinsPanel>();
        PlayButtonSound();
    });
    if (closeBtn) closeBtn->onClick.AddListener([&ui] {
        ui.HidePanel<GunShopPanel>();
        PlayButtonSound();
    });
    if (buyBtn) buyBtn->onClick.AddListener([this] {
        // The id is read at the click, so the purchase is for the weapon GetGun displayed last.
        BuyGun(selectGunId);
        PlayButtonSound();
    });
    if (NextBtn) NextBtn->onClick.AddListener([&ui] {
        if (LoadPanel* load = ui.ShowPanel<LoadPanel>())
            load->GoMain([] { UIManager::Instance().ShowPanel<LevelPanel>(); });
        PlayButtonSound();
    });
    if (rightBtn) rightBtn->onClick.AddListener([this] {
        NextWeapon();
        PlayButtonSound();
    });
    if (leftBtn) leftBtn->onClick.AddListener([this] {
        PreWeapon();
        PlayButtonSound();
    });
}

void GunShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    // Weapon 0 goes up first, which also stores it as owned. If the stored choice turns out
    // invalid, Refresh leaves the display unchanged and weapon 0 stays on show.
    GetGun(0);
    Refresh();
    ChangeCoins();
    AdShow::AdCom();
}

void GunShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdLevelChoose();
}

// ---- showing and buying -------------------------------------------------------------------

bool GunShopPanel::ValidId(int id) const {
    // An empty handle counts as invalid too, so callers may dereference the item once this returns
    // true.
    return id >= 0 && id < static_cast<int>(gunsItems.size()) && gunsItems[static_cast<size_t>(id)];
}

void GunShopPanel::GetGun(int id) {
    if (!ValidId(id)) {
        eng::Log::Line("GunShopPanel: no weapon " + std::to_string(id));
        return;
    }
    selectGunId = id;
    for (auto& item : gunsItems) {
        if (!item) continue;
        item->gameObject()->SetActive(false);
        // The object is found by its id field, while the name and bars below come from the
        // position in gunsItems; the two must match or picture and stats would differ.
        if (item->id == id) item->gameObject()->SetActive(true);
    }
    GunsItem& gun = *gunsItems[static_cast<size_t>(id)];
    if (GunName) GunName->text = AdShow::AdFanYi(gun.nameCh, gun.name);

    StartFill("damageBar", damageBar, gun.Damage);
    StartFill("accuracyBar", accuracyBar, gun.Accuracy);
    StartFill("fireRateBar", fireRateBar, gun.FireRate);
    StartFill("portablityBar", portablityBar, gun.Portablity);
    StartFill("bulletsBar", bulletsBar, gun.Bullets);

    // Ownership is read afresh on each display, which is how a purchase just stored by BuyGun
    // shows up.
    gun.state = eng::Prefs::GetInt(saveGunName + std::to_string(id), 0);
    if (id == 0) {
        // The first weapon is never sold: showing it is owning it.
        gun.state = 1;
        eng::Prefs::SetInt(saveGunName + "0", 1);
        eng::Prefs::Save();
    }
    bool owned = gun.state == 1;
    // An owned weapon that is the stored choice is the one the next mission takes along.
    bool equipped = owned && id == eng::Prefs::GetInt("WeaponSelect", 0);
    // Equipped is tested before owned, since an equipped weapon is both. With "WeaponSelect" at 2,
    // an owned weapon 2 reads "Equipped", an owned weapon 1 "Owned", and an unowned one priced 500
    // reads "500 Coins".
    if (GunPrice)
        GunPrice->text = equipped ? AdShow::AdFanYi("已装备", "Equipped")
                         : owned  ? AdShow::AdFanYi("已拥有", "Owned")
                                  : std::to_string(gun.price) + AdShow::AdFanYi(" 金币", " Coins");
    if (buyBtn) buyBtn->gameObject()->SetActive(!owned);
}

void GunShopPanel::Refresh() {
    Gunindex = eng::Prefs::GetInt("WeaponSelect", 0);
    GetGun(Gunindex);
    // Has to follow GetGun, which has just updated this item's state. An unowned or invalid choice
    // hides the button that leads on to the levels.
    bool owned = ValidId(Gunindex) && gunsItems[static_cast<size_t>(Gunindex)]->state == 1;
    if (NextBtn) NextBtn->gameObject()->SetActive(owned);
}

// Does not test for ownership itself; GetGun keeps the buy button hidden for owned weapons.
void GunShopPanel::BuyGun(int id) {
    if (!ValidId(id)) {
        eng::Log::Line("GunShopPanel: no weapon " + std::to_string(id) + " to buy");
        return;
    }
    BrawnManager& store = BrawnManager::Instance();
    int price = gunsItems[static_cast<size_t>(id)]->price;
    // A balance equal to the price is enough. With too few coins nothing is charged, and the coin
    // offer opens instead.
    if (store.Coins() < price) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    store.DelCoins(price);
    eng::Prefs::SetInt(saveGunName + std::to_string(id), 1);
    eng::Prefs::Save();
    // Displays the weapon again now that its flag is stored, which changes the price text and
    // hides the buy button.
    GetGun(id);
    ChangeCoins();
    if (MainPanel* main = UIManager::Instance().GetPanel<MainPanel>()) main->ChangeCoins();
    // Brings the display back to the stored choice and shows the next button if that weapon is
    // owned. The purchase itself does not change "WeaponSelect".
    Refresh();
    ShopRows::ConfirmPurchase();
}

void GunShopPanel::ChangeCoins() {
    if (coins) coins->text = std::to_string(BrawnManager::Instance().Coins());
}

void GunShopPanel::NextWeapon() {
    // The step must come before Refresh, because the carousel writes the new index that Refresh
    // reads. Without a carousel the same weapon is displayed again.
    if (gunSelection) gunSelection->NextWeapon();
    else eng::Log::Line("GunShopPanel: no weapon carousel to step");
    Refresh();
}

void GunShopPanel::PreWeapon() {
    if (gunSelection) gunSelection->PrevWeapon();
    else eng::Log::Line("GunShopPanel: no weapon carousel to step");
    Refresh();
}

// ---- stat bars ----------------------------------------------------------------------------

int GunShopPanel::FillSteps(float amount) {
    // Written as a negation so that NaN gives 0 steps as well. Past this point the result rounds
    // up: 0.351 becomes 35.1 and gives 36. A value stored slightly high, such as 0.55 as
    // 0.55000001, gives 55 rather than 56 thanks to the subtraction.
    if (!(amount > 0.0f)) return 0;
    // The tolerance keeps 0.35 (stored as 0.3499999) at 35 steps, not 36.
    return static_cast<int>(std::ceil(static_cast<double>(amount) * 100.0 - 1e-4));
}

// Both parameters are taken by value, since the routine outlives the call that created it and a
// reference could dangle between waits.
eng::Routine GunShopPanel::SetFiller(Handle<eng::UIImage> img, float amount) {
    if (!img) co_return;
    img->fillAmount = 0.0f;
    int steps = FillSteps(amount);
    for (int k = 1; k <= steps; ++k) {
        co_await eng::WaitForSeconds{0.01f};
        // Checked again after each wait, as the image may be gone by the time the routine resumes.
        if (!img) co_return;
        // Computed from k instead of added up, so rounding errors do not pile up; an amount of
        // 0.35 ends at step 35.
        img->fillAmount = static_cast<float>(k) * 0.01f;
    }
}

// The name identifies the routine for stopping and starting, so each bar needs its own.
void GunShopPanel::StartFill(const char* name, const Handle<eng::UIImage>& bar, float amount) {
    if (!bar) return;
    // One fill per bar: the fill of the weapon shown before would otherwise keep adding
    // to this one and leave the bar at the larger of the two values.
    StopCoroutine(name);
    // On an inactive panel the bar gets its end value at once, rounded by the same FillSteps as
    // the animated fill, so both ways end alike.
    if (!gameObject()->activeInHierarchy()) {
        bar->fillAmount = static_cast<float>(FillSteps(amount)) * 0.01f;
        return;
    }
    StartCoroutine(name, SetFiller(bar, amount));
}
