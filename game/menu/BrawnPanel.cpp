/*
 * Offers brawns in exchange for a rewarded video. The free button requests the video with a
 * callback that captures nothing, so the grant goes through singletons and does not depend on the
 * panel still being there. A successful answer adds the brawns, refreshes the hub if it exists,
 * closes the panel and then shows the message. A failed one shows an alert and leaves the panel
 * open.
 */
#include "game/menu/BrawnPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/MainPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

void BrawnPanel::Reflect(eng::TypeBuilder<BrawnPanel>& t) {
    t.Base<BasePanel>();
    t.Field("noBtn", &BrawnPanel::noBtn).Field("freeBtn", &BrawnPanel::freeBtn);
}

void BrawnPanel::Init() {
    if (noBtn) noBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<BrawnPanel>();
        PlayButtonSound();
    });
    if (freeBtn) freeBtn->onClick.AddListener([this] {
        GetBrawn();
        PlayButtonSound();
    });
}

void BrawnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void BrawnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void BrawnPanel::GetBrawn() {
    ClientIdeSystem::Control(ClientIde::Video, "Brawns", true, VideoCallback([](bool ok) {
        if (ok) {
            GrantBrawns();
        } else {
            AdShow::AdAlert("领取体力失败!", "Failed to collect brawns!");
        }
    }));
}

void BrawnPanel::GrantBrawns() {
    BrawnManager::Instance().AddBrawns(kRewardBrawns);
    UIManager& ui = UIManager::Instance();
    if (MainPanel* main = ui.GetPanel<MainPanel>()) main->ChangeBrawn();
    ui.HidePanel<BrawnPanel>();
    // Both texts spell out the 10, so they have to change together with kRewardBrawns.
    AdShow::AdAlert("恭喜成功领取10体力!", "Congratulations on successfully get 10 brawns!");
}
