/*
 * Trades one watched video for one more level. The unlock button calls UnLockLevel, which requests
 * the video, and the callback leads either to GrantLevel or to a failure alert that leaves the
 * offer open for another try.
 */
#include "game/menu/UnlockPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/LevelPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

void UnlockPanel::Reflect(eng::TypeBuilder<UnlockPanel>& t) {
    t.Base<BasePanel>();
    t.Field("unLockBtn", &UnlockPanel::unLockBtn).Field("closeBtn", &UnlockPanel::closeBtn);
}

void UnlockPanel::Init() {
    // Here the click sounds before the request, unlike the other offers.
    if (unLockBtn) unLockBtn->onClick.AddListener([this] {
        PlayButtonSound();
        UnLockLevel();
    });
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<UnlockPanel>();
        PlayButtonSound();
    });
}

void UnlockPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void UnlockPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void UnlockPanel::UnLockLevel() {
    // The callback captures nothing and GrantLevel is static, so the answer can still be handled
    // after this panel has been destroyed.
    ClientIdeSystem::Control(ClientIde::Video, "unLock", true, VideoCallback([](bool ok) {
        if (ok) {
            GrantLevel();
        } else {
            AdShow::AdAlert("解锁关卡失败!", "Unlock level failed!");
        }
    }));
}

void UnlockPanel::GrantLevel() {
    // Progress moves on first, so that the level panel is refreshed with the new level already
    // counted. When no level panel exists the refresh is skipped and the unlock still stands.
    BrawnManager::Instance().NextLevel();
    UIManager& ui = UIManager::Instance();
    if (LevelPanel* levels = ui.GetPanel<LevelPanel>()) levels->SetUnLockingStatus();
    ui.HidePanel<UnlockPanel>();
    AdShow::AdAlert("恭喜成功解锁下一关卡!", "Congratulations on successfully unlocking the next level!");
}
