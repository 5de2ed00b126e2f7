/*
 * Asks before quitting, but lets the channel decide first: ShowPanel fades in from the first
 * callback of AdQuitFrom, while the second quits without asking. The yes button and that second
 * callback both end in ExitGame, which hides the panel before it calls AdQuit.
 */
#include "game/menu/ExitPanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/bridge/AdShow.h"
#include "game/menu/ButtonSound.h"
#include "game/ui/UIManager.h"

void ExitPanel::Reflect(eng::TypeBuilder<ExitPanel>& t) {
    t.Base<BasePanel>();
    t.Field("noBtn", &ExitPanel::noBtn).Field("yesBtn", &ExitPanel::yesBtn);
}

void ExitPanel::Init() {
    if (noBtn) noBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<ExitPanel>();
        PlayButtonSound();
    });
    if (yesBtn) yesBtn->onClick.AddListener([] {
        ExitGame();
        PlayButtonSound();
    });
}

void ExitPanel::ShowPanel() {
    // The fade-in waits for the channel's answer; the panel may be gone by then.
    eng::Handle<ExitPanel> self(this);
    AdShow::AdQuitFrom(
        [self] {
            AdShow::AdCom();
            // Named with its base class, because a plain call would come back to this override and
            // ask the channel again.
            if (ExitPanel* p = self.get()) p->BasePanel::ShowPanel();
        },
        [] { ExitGame(); });
}

void ExitPanel::HidePanel(std::function<void()> cellBack) { BasePanel::HidePanel(std::move(cellBack)); }

void ExitPanel::ExitGame() {
    UIManager::Instance().HidePanel<ExitPanel>();
    AdShow::AdQuit();
}
