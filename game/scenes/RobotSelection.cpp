#include "game/scenes/RobotSelection.h"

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

void ShowAt(const std::vector<eng::Handle<eng::GameObject>>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) SetActive(list[index], true);
}

}  // namespace

void RobotSelection::Reflect(eng::TypeBuilder<RobotSelection>& t) {
    t.Field("Characters", &RobotSelection::Characters)
        .Field("CharactersPrices", &RobotSelection::CharactersPrices)
        .Field("cameraAnim", &RobotSelection::cameraAnim)
        .Field("playButton", &RobotSelection::playButton)
        .Field("buyButton", &RobotSelection::buyButton)
        .Field("totalCashText", &RobotSelection::totalCashText)
        .Field("priceText", &RobotSelection::priceText)
        .Field("properties", &RobotSelection::properties)
        .Field("adBuyPanel", &RobotSelection::adBuyPanel)
        .Field("nextBtn", &RobotSelection::nextBtn)
        .Field("prevBtn", &RobotSelection::prevBtn)
        .Field("buyBtn", &RobotSelection::buyBtn)
        .Field("playBtn", &RobotSelection::playBtn)
        .Field("adBuyPanelBtn", &RobotSelection::adBuyPanelBtn)
        .Field("adBuyPolicyBtn", &RobotSelection::adBuyPolicyBtn);
}

void RobotSelection::Start() {
    HideAll();
    ShowAt(Characters, counter);
    ShowAt(properties, counter);
    Constants::selectedCharacter = counter;
    if (!eng::Prefs::HasKey(Constants::Character0)) {
        eng::Prefs::SetInt(Constants::totalCoins, 0);
        eng::Log::Line("RobotSelection: first start, totalCoins 0, Character0 owned");
        eng::Prefs::SetInt(Constants::Character0, 1);
        eng::Prefs::SetInt(Constants::Character1, 0);
        eng::Prefs::SetInt(Constants::Character2, 0);
    }

    eng::Handle<RobotSelection> self(this);
    auto bind = [self](const eng::Handle<eng::Button>& button, void (RobotSelection::*op)()) {
        if (!button) return;
        button->onClick.AddListener([self, op] {
            if (RobotSelection* s = self.get()) (s->*op)();
        });
    };
    bind(nextBtn, &RobotSelection::NextRobot);
    bind(prevBtn, &RobotSelection::PrevRobot);
    bind(buyBtn, &RobotSelection::Buy);
    bind(playBtn, &RobotSelection::Play);
    bind(adBuyPanelBtn, &RobotSelection::PlayAdBuyPanel);
    bind(adBuyPolicyBtn, &RobotSelection::AdBuyPolicy);
}

void RobotSelection::Update() {
    SetText(totalCashText, std::to_string(eng::Prefs::GetInt(Constants::totalCoins)));
    int i = Constants::selectedCharacter;
    if (i >= 0 && i < static_cast<int>(CharactersPrices.size())) SetText(priceText, std::to_string(CharactersPrices[i]));
}

void RobotSelection::HideAll() {
    for (auto& c : Characters) SetActive(c, false);
    for (auto& p : properties) SetActive(p, false);
}

void RobotSelection::StepTo(int index) {
    counter = index;
    Constants::selectedCharacter = counter;
    ShowAt(Characters, counter);
    ShowAt(properties, counter);
    bool owned = eng::Prefs::GetInt(OwnedKey(counter)) == 1;
    SetActive(playButton, owned);
    SetActive(buyButton, !owned);
}

void RobotSelection::NextRobot() {
    AdShow::AdCom();
    HideAll();
    int n = static_cast<int>(Characters.size());
    StepTo(counter >= n - 1 ? 0 : counter + 1);
    eng::Log::Line(OwnedKey(counter));
}

void RobotSelection::PrevRobot() {
    AdShow::AdCom();
    HideAll();
    int n = static_cast<int>(Characters.size());
    int prev = (counter <= 0 ? n : counter) - 1;
    StepTo(prev < 0 ? 0 : prev);  // an empty list stays at 0
}

void RobotSelection::Play() { eng::SceneManager::LoadScene("GamePlay"); }

void RobotSelection::PlayAdBuyPanel() {
    SetActive(adBuyPanel, true);
    AdShow::AdCom();
}

void RobotSelection::AdBuyPolicy() {
    eng::Handle<RobotSelection> self(this);
    int index = counter;  // the character on show when the player asked; the dialog keeps it there
    ClientIdeSystem::Control(ClientIde::Video, "buyPolicy", true, VideoCallback([self, index](bool ok) {
        if (!ok) {
            AdShow::AdAlert("获得角色失败!", "Failed to obtain role!");
            return;
        }
        eng::Prefs::SetInt(OwnedKey(index), 1);
        if (RobotSelection* s = self.get()) {
            SetActive(s->playButton, true);
            SetActive(s->buyButton, false);
            SetActive(s->adBuyPanel, false);
        }
        AdShow::AdAlert("恭喜!购买角色成功!", "congratulations! Successfully purchased role!");
    }));
}

void RobotSelection::Buy() {
    int i = Constants::selectedCharacter;
    if (i < 0 || i >= static_cast<int>(CharactersPrices.size())) {
        eng::Log::Line("RobotSelection: no price for character " + std::to_string(i));
        return;
    }
    int price = CharactersPrices[i];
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
