/*
 * Shows and hides the mission strip by switching its object, and gives the home and restart
 * buttons their scene loads.
 */
#include "game/scenes/GamePanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/SceneManager.h"
#include "game/bridge/AdShow.h"
#include "game/ui/BKMusic.h"

using namespace eng;

void GamePanel::Reflect(TypeBuilder<GamePanel>& t) {
    t.Base<BasePanel>();
    t.Field("homeBtn", &GamePanel::homeBtn).Field("restartBtn", &GamePanel::restartBtn);
}

namespace {
void Click() {
    // Without a BKMusic instance the click is silent.
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound("Sounds/Button");
}
}  // namespace

void GamePanel::Init() {
    if (homeBtn) homeBtn->onClick.AddListener([] {
        AdShow::AdHome();
        SceneManager::LoadScene("Menu");
        Click();
    });
    if (restartBtn) restartBtn->onClick.AddListener([] {
        // Reloading by the active scene's name restarts whichever scene is open.
        SceneManager::LoadScene(SceneManager::GetActiveScene().name);
        Click();
    });
}

// The strip is simply there or not: no fade.
void GamePanel::ShowPanel() { gameObject()->SetActive(true); }

void GamePanel::HidePanel(std::function<void()> cellBack) {
    // The strip disappears first; the base class then receives cellBack.
    gameObject()->SetActive(false);
    BasePanel::HidePanel(std::move(cellBack));
}
