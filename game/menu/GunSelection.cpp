#include "game/menu/GunSelection.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/state/Constants.h"

namespace {

void SetActive(const eng::Handle<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

}  // namespace

void GunSelection::Reflect(eng::TypeBuilder<GunSelection>& t) {
    t.Field("Weapons", &GunSelection::Weapons)
        .Field("properties", &GunSelection::properties)
        .Field("WeaponsPrices", &GunSelection::WeaponsPrices)
        .Field("cameraAnim", &GunSelection::cameraAnim)
        .Field("playButton", &GunSelection::playButton)
        .Field("buyButton", &GunSelection::buyButton)
        .Field("totalCashText", &GunSelection::totalCashText)
        .Field("priceText", &GunSelection::priceText)
        .Field("adBuyPanel", &GunSelection::adBuyPanel)
        .Field("nextBtn", &GunSelection::nextBtn)
        .Field("prevBtn", &GunSelection::prevBtn)
        .Field("buyBtn", &GunSelection::buyBtn)
        .Field("playBtn", &GunSelection::playBtn)
        .Field("adBuyPanelBtn", &GunSelection::adBuyPanelBtn)
        .Field("adBuyGunBtn", &GunSelection::adBuyGunBtn);
}

void GunSelection::Start() {
    HideAll();
    Show(Weapons, counter);
    Show(properties, counter);
    Constants::selectedWeapon = counter;
    if (!eng::Prefs::HasKey(Constants::weapon0)) {
        eng::Prefs::SetInt(Constants::weapon0, 1);
        eng::Prefs::SetInt(Constants::weapon1, 0);
        eng::Prefs::SetInt(Constants::weapon2, 0);
        eng::Log::Line("GunSelection: first start, weapon0 owned, weapon1 and weapon2 not");
    }

    eng::Handle<GunSelection> self(this);
    auto bind = [self](const eng::Handle<eng::Button>& button, void (GunSelection::*op)()) {
        if (!button) return;
        button->onClick.AddListener([self, op] {
            if (GunSelection* s = self.get()) (s->*op)();
        });
    };
    bind(nextBtn, &GunSelection::NextWeapon);
    bind(prevBtn, &GunSelection::PrevWeapon);
    bind(buyBtn, &GunSelection::Buy);
    bind(playBtn, &GunSelection::Play);
    bind(adBuyPanelBtn, &GunSelection::PlayAdBuyPanel);
    bind(adBuyGunBtn, &GunSelection::AdBuyGun);
}

void GunSelection::Update() {
    SetText(totalCashText, std::to_string(eng::Prefs::GetInt(Constants::totalCoins)));
    int i = Constants::selectedWeapon;
    if (i >= 0 && i < static_cast<int>(WeaponsPrices.size())) SetText(priceText, std::to_string(WeaponsPrices[i]));
}

void GunSelection::HideAll() {
    for (auto& w : Weapons) SetActive(w, false);
    for (auto& p : properties) SetActive(p, false);
}

void GunSelection::Show(const std::vector<eng::Handle<eng::GameObject>>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) SetActive(list[index], true);
}

void GunSelection::StepTo(int index) {
    counter = index;
    Constants::selectedWeapon = counter;
    eng::Prefs::SetInt("WeaponSelect", counter);  // the weapon shop reads it back; saved with the store
    Show(Weapons, counter);
    // Only the start shows a stat card: a stepped-to weapon shows its model alone.
    ShowOwnedButtons();
}

// Buy or play, by the owned flag of the weapon on show, so a step never leaves the
// previous weapon's button up. Without buttons (the menu scene's copy) nothing changes.
void GunSelection::ShowOwnedButtons() {
    if (!playButton && !buyButton) return;
    bool owned = eng::Prefs::GetInt(OwnedKey(counter)) == 1;
    SetActive(playButton, owned);
    SetActive(buyButton, !owned);
}

void GunSelection::NextWeapon() {
    AdShow::AdLevelChoose();
    HideAll();
    int n = static_cast<int>(Weapons.size());
    StepTo(counter >= n - 1 ? 0 : counter + 1);
}

void GunSelection::PrevWeapon() {
    AdShow::AdLevelChoose();
    HideAll();
    int n = static_cast<int>(Weapons.size());
    int prev = (counter <= 0 ? n : counter) - 1;
    StepTo(prev < 0 ? 0 : prev);  // an empty list stays at 0
}

void GunSelection::Play() { eng::SceneManager::LoadScene("GamePlay"); }

void GunSelection::PlayAdBuyPanel() {
    SetActive(adBuyPanel, true);
    AdShow::AdCom();
}

void GunSelection::AdBuyGun() {
    eng::Handle<GunSelection> self(this);
    int index = counter;  // the weapon on show when the player asked; the dialog keeps it there
    ClientIdeSystem::Control(ClientIde::Video, "buyGun", true, VideoCallback([self, index](bool ok) {
        if (!ok) {
            AdShow::AdAlert("获得武器失败!", "Failed to obtain weapon!");
            return;
        }
        eng::Prefs::SetInt(OwnedKey(index), 1);
        if (GunSelection* s = self.get()) {
            SetActive(s->playButton, true);
            SetActive(s->buyButton, false);
            SetActive(s->adBuyPanel, false);
        }
        AdShow::AdAlert("恭喜!购买武器成功!", "congratulations! Successfully purchased weapons!");
    }));
}

void GunSelection::Buy() {
    int i = Constants::selectedWeapon;
    if (i < 0 || i >= static_cast<int>(WeaponsPrices.size())) {
        eng::Log::Line("GunSelection: no price for weapon " + std::to_string(i));
        return;
    }
    int price = WeaponsPrices[i];
    int coins = eng::Prefs::GetInt(Constants::totalCoins);
    if (coins < price) {
        PlayAdBuyPanel();
        return;
    }
    eng::Prefs::SetInt(OwnedKey(counter), 1);
    eng::Prefs::SetInt(Constants::totalCoins, coins - price);
    SetActive(playButton, true);
    SetActive(buyButton, false);
}
