/*
 * Drives the logout question: No hides the panel, while Yes passes the request to AdShow::AdLogout
 * and does not itself hide anything. Showing and hiding run the base panel's step first and make
 * their AdShow call after it.
 */
#include "game/menu/LogoutPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/ui/UIManager.h"

void LogoutPanel::Reflect(eng::TypeBuilder<LogoutPanel>& t) {
    t.Base<BasePanel>();
    t.Field("noBtn", &LogoutPanel::noBtn).Field("yesBtn", &LogoutPanel::yesBtn);
}

void LogoutPanel::Init() {
    if (noBtn) noBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<LogoutPanel>();
        PlayButtonSound();
    });
    if (yesBtn) yesBtn->onClick.AddListener([] {
        LogoutGame();
        PlayButtonSound();
    });
}

void LogoutPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void LogoutPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void LogoutPanel::LogoutGame() { AdShow::AdLogout(); }
