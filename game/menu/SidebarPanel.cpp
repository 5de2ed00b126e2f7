/*
 * Binds the offer's two buttons, which both play the click sound and close the panel; okBtm first
 * makes the host's sidebar call. Opening the panel also makes the in-game advert call.
 */
#include "game/menu/SidebarPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/ui/UIManager.h"

void SidebarPanel::Reflect(eng::TypeBuilder<SidebarPanel>& t) {
    t.Base<BasePanel>();
    t.Field("okBtm", &SidebarPanel::okBtm).Field("closeBtn", &SidebarPanel::closeBtn);
}

void SidebarPanel::Init() {
    if (okBtm) okBtm->onClick.AddListener([] {
        AdShow::AdSideBar();
        PlayButtonSound();
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
    if (closeBtn) closeBtn->onClick.AddListener([] {
        PlayButtonSound();
        UIManager::Instance().HidePanel<SidebarPanel>();
    });
}

void SidebarPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}
