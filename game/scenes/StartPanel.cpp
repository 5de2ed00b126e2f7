/*
 * Drives the first loading screen, calling AdShow at each stage and, on completion, requesting the
 * menu scene before closing itself.
 */
#include "game/scenes/StartPanel.h"

#include "engine/core/SceneManager.h"
#include "game/bridge/AdShow.h"
#include "game/ui/UIManager.h"

void StartPanel::ShowPanel() {
    gameObject()->SetActive(true);
    AdShow::AdHome();
}

void StartPanel::Init() {
    AdShow::AdLoad();
    ResetLook();
    RequestPicture(1);
}

void StartPanel::Completed() {
    eng::SceneManager::LoadScene("Menu");
    UIManager::Instance().HidePanel<StartPanel>();
    AdShow::AdLoadEnd();
}
