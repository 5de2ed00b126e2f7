/*
 * Wires the strip's two buttons to the UI manager, which opens the pause or settings panel, and
 * shows or hides the strip by switching its display object on or off.
 */
#include "game/mission/GamePanel.h"

#include "engine/content/FieldCodecs.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/SettingPanel.h"
#include "game/mission/PausePanel.h"
#include "game/ui/UIManager.h"

using namespace eng;

void GamePanel::Reflect(TypeBuilder<GamePanel>& t) {
    t.Base<BasePanel>();
    t.Field("pauseBtn", &GamePanel::pauseBtn).Field("settingBtn", &GamePanel::settingBtn);
}

void GamePanel::Init() {
    if (pauseBtn) pauseBtn->onClick.AddListener([] {
        UIManager::Instance().ShowPanel<PausePanel>();
        PlayButtonSound();
    });
    if (settingBtn) settingBtn->onClick.AddListener([] {
        UIManager::Instance().ShowPanel<SettingPanel>();
        PlayButtonSound();
    });
}

// The strip is simply there or not: no fade.
void GamePanel::ShowPanel() { gameObject()->SetActive(true); }

void GamePanel::HidePanel(std::function<void()> cellBack) {
    // The strip is off before the base class receives the callback, so whatever that runs no
    // longer finds it active.
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}
