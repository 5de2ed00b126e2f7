/*
 * Offers the gift pack and pays it after a rewarded video. The button's visibility is worked out
 * again from the stored claim in Init, on each showing and after a grant. GetPackReward requests
 * the video, and both ways out of a successful answer meet in GrantPack, which writes the claim.
 */
#include "game/menu/PackPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/MainPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

void PackPanel::Reflect(eng::TypeBuilder<PackPanel>& t) {
    t.Base<BasePanel>();
    t.Field("closeBtn", &PackPanel::closeBtn).Field("getPackBtn", &PackPanel::getPackBtn);
    t.Field("itemSprite", &PackPanel::itemSprite);
}

bool PackPanel::PackClaimed(const std::string& packKey) { return eng::Prefs::GetInt(packKey, 0) > 0; }

void PackPanel::SetPackButton() {
    if (getPackBtn) getPackBtn->gameObject()->SetActive(!PackClaimed(SavePackGetState));
}

void PackPanel::Init() {
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<PackPanel>();
        PlayButtonSound();
    });
    if (getPackBtn) getPackBtn->onClick.AddListener([this] {
        GetPackReward();
        PlayButtonSound();
    });
    SetPackButton();
}

void PackPanel::ShowPanel() {
    BasePanel::ShowPanel();
    SetPackButton();
    AdShow::AdCom();
}

void PackPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void PackPanel::GetPackReward() {
    eng::Handle<PackPanel> self(this);
    // The values are copied now because the answer may outlive the panel. The [=] lambda should
    // use only these locals: naming a member there would capture the raw this.
    std::string skinPrefix = SaveSkinName, packKey = SavePackGetState;
    std::shared_ptr<eng::Sprite> icon = itemSprite;
    ClientIdeSystem::Control(ClientIde::Video, "GetPackItem", true, VideoCallback([=](bool ok) {
        // A failed video leaves the claim unset, so the button stays and the player can try again.
        if (!ok) {
            AdShow::AdAlert("获得礼包奖励失败!", "Failed to obtain Package!");
            return;
        }
        if (PackPanel* p = self.get()) {
            p->GetAllReward();
            p->SetPackButton();
        } else {
            GrantPack(skinPrefix, packKey, icon);
        }
    }));
}

void PackPanel::GetAllReward() { GrantPack(SaveSkinName, SavePackGetState, itemSprite); }

// Pays on every call without looking at the claim; whether the pack is still due is settled before
// this point.
void PackPanel::GrantPack(const std::string& skinPrefix, const std::string& packKey,
                          std::shared_ptr<eng::Sprite> icon) {
    eng::Prefs::SetInt(skinPrefix + "1", 1);  // skin 1 owned (not put on)
    eng::Prefs::SetInt("Character1", 1);      // the character of the same look
    BrawnManager::Instance().AddCoins(kRewardCoins);
    UIManager& ui = UIManager::Instance();
    if (MainPanel* main = ui.GetPanel<MainPanel>()) main->ChangeCoins();
    // The claim is set after the rewards, and one Save then writes it together with the skin and
    // character keys.
    eng::Prefs::SetInt(packKey, 1);
    eng::Prefs::Save();
    if (TipsPanel* tips = ui.ShowPanel<TipsPanel>()) tips->UpdateContext(AdShow::AdFanYi("大礼包", "Gift Pack"), std::move(icon));
}
