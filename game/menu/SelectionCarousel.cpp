/*
 * Steps through parallel lists of models and stat cards, showing one entry at a time, and sells
 * the entry on show for pool coins or a video. Start binds the buttons and publishes the first
 * index; each step then hides everything, moves counter, copies it to the shared index from
 * Selected() and refreshes the buttons from the owned flag. Both purchase paths end by writing 1
 * under KeyOf, while Update polls the preferences so the coin and price texts follow by
 * themselves.
 */
#include "game/menu/SelectionCarousel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/state/Constants.h"
#include "game/state/GameMode.h"

namespace {

void SetActive(const eng::Handle<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Update calls this every frame, so the text is assigned only when its value differs.
void SetText(const eng::Handle<eng::Text>& text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}

}  // namespace

void SelectionCarousel::Reflect(eng::TypeBuilder<SelectionCarousel>& t) {
    t.Field("properties", &SelectionCarousel::properties)
        .Field("cameraAnim", &SelectionCarousel::cameraAnim)
        .Field("playButton", &SelectionCarousel::playButton)
        .Field("buyButton", &SelectionCarousel::buyButton)
        .Field("totalCashText", &SelectionCarousel::totalCashText)
        .Field("priceText", &SelectionCarousel::priceText)
        .Field("adBuyPanel", &SelectionCarousel::adBuyPanel)
        .Field("nextBtn", &SelectionCarousel::nextBtn)
        .Field("prevBtn", &SelectionCarousel::prevBtn)
        .Field("buyBtn", &SelectionCarousel::buyBtn)
        .Field("playBtn", &SelectionCarousel::playBtn)
        .Field("adBuyPanelBtn", &SelectionCarousel::adBuyPanelBtn);
}

// Hiding comes first because the layout may have several entries active. The shared index is
// overwritten with counter, so a selection stored earlier does not survive this start.
void SelectionCarousel::Start() {
    HideAll();
    Show(Models(), counter);
    Show(properties, counter);
    Selected() = counter;
    SeedOwnedFlags();

    eng::Handle<SelectionCarousel> self(this);
    // Listeners hold a handle, not a raw pointer, and resolve it at click time, so a click after
    // the carousel is gone does nothing. Buttons absent from the layout are skipped.
    auto bind = [self](const eng::Handle<eng::Button>& button, void (SelectionCarousel::*op)()) {
        if (!button) return;
        button->onClick.AddListener([self, op] {
            if (SelectionCarousel* s = self.get()) (s->*op)();
        });
    };
    bind(nextBtn, &SelectionCarousel::StepNext);
    bind(prevBtn, &SelectionCarousel::StepPrev);
    bind(buyBtn, &SelectionCarousel::Buy);
    bind(playBtn, &SelectionCarousel::Play);
    bind(adBuyPanelBtn, &SelectionCarousel::PlayAdBuyPanel);
    bind(VideoBuyButton(), &SelectionCarousel::VideoBuy);
}

void SelectionCarousel::Update() {
    SetText(totalCashText, std::to_string(eng::Prefs::GetInt(Constants::totalCoins)));
    int i = Selected();
    const std::vector<int>& prices = Prices();
    if (i >= 0 && i < static_cast<int>(prices.size())) SetText(priceText, std::to_string(prices[i]));
}

void SelectionCarousel::HideAll() {
    for (auto& m : Models()) SetActive(m, false);
    for (auto& p : properties) SetActive(p, false);
}

void SelectionCarousel::Show(const std::vector<eng::Handle<eng::GameObject>>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) SetActive(list[index], true);
}

// The shared index must be written before ShowStepped, whose overrides may read it.
void SelectionCarousel::StepTo(int index) {
    counter = index;
    Selected() = counter;
    ShowStepped();
    ShowOwnedButtons();
}

// Buy or play, by the owned flag of the entry on show, so a step never leaves the
// previous entry's button up. Without buttons (the menu scene's weapon copy) nothing changes.
void SelectionCarousel::ShowOwnedButtons() {
    if (!playButton && !buyButton) return;
    bool owned = eng::Prefs::GetInt(KeyOf(counter)) == 1;
    SetActive(playButton, owned);
    SetActive(buyButton, !owned);
}

void SelectionCarousel::StepNext() {
    StepAd();
    HideAll();
    int n = static_cast<int>(Models().size());
    // With three models, 2 wraps to 0. An empty list gives n - 1 = -1, so the index stays at 0.
    StepTo(counter >= n - 1 ? 0 : counter + 1);
    AfterNext();
}

void SelectionCarousel::StepPrev() {
    StepAd();
    HideAll();
    int n = static_cast<int>(Models().size());
    // With three models, 0 is treated as 3 and becomes 2, while 2 simply becomes 1.
    int prev = (counter <= 0 ? n : counter) - 1;
    StepTo(prev < 0 ? 0 : prev);  // an empty list stays at 0
}

void SelectionCarousel::Play() { eng::SceneManager::LoadScene(GameMode::PlayScene()); }

void SelectionCarousel::PlayAdBuyPanel() {
    SetActive(adBuyPanel, true);
    AdShow::AdCom();
}

void SelectionCarousel::VideoBuy() {
    eng::Handle<SelectionCarousel> self(this);
    // The entry on show when the player asked; the dialog keeps it there. The texts are
    // static, so the answer can use them even after the carousel is gone.
    std::string key = KeyOf(counter);
    const Texts* w = &Wording();
    ClientIdeSystem::Control(ClientIde::Video, w->videoCommand, true, VideoCallback([self, key, w](bool ok) {
        if (!ok) {
            AdShow::AdAlert(w->videoFailZh, w->videoFailEn);
            return;
        }
        // The flag is stored before the handle is checked, so a video finished after the carousel
        // is gone still grants the entry; only the button updates are skipped.
        eng::Prefs::SetInt(key, 1);
        if (SelectionCarousel* s = self.get()) {
            SetActive(s->playButton, true);
            SetActive(s->buyButton, false);
            SetActive(s->adBuyPanel, false);
        }
        AdShow::AdAlert(w->videoOkZh, w->videoOkEn);
    }));
}

void SelectionCarousel::Buy() {
    int i = Selected();
    const std::vector<int>& prices = Prices();
    // An entry without a price cannot be bought: the index is logged and no coins are taken.
    if (i < 0 || i >= static_cast<int>(prices.size())) {
        eng::Log::Line(Wording().noPriceLine + std::to_string(i));
        return;
    }
    int price = prices[i];
    int coins = eng::Prefs::GetInt(Constants::totalCoins);
    // Exactly enough coins is sufficient: 500 coins buy a price of 500 and leave 0, whereas 499
    // open the video offer and change nothing.
    if (coins < price) {
        PlayAdBuyPanel();
        return;
    }
    eng::Prefs::SetInt(KeyOf(counter), 1);
    eng::Prefs::SetInt(Constants::totalCoins, coins - price);
    SetActive(playButton, true);
    SetActive(buyButton, false);
}
