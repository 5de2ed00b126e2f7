// The entry steps of every scene: each resets the time scale and opens the scene's
// first panel; the loading scenes also close what the previous scene left open.
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/LevelPanel.h"
#include "game/menu/MainPanel.h"
#include "game/mission/GamePanel.h"
#include "game/mission/GameUIController.h"
#include "game/mission/LostPanel.h"
#include "game/mission/PausePanel.h"
#include "game/mission/WinPanel.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/LevelLoadFade.h"
#include "game/scenes/LoadHomeScene.h"
#include "game/scenes/LoadPanel.h"
#include "game/scenes/LoadScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/StartPanel.h"
#include "game/scenes/StartScene.h"
#include "game/state/BrawnManager.h"
#include "game/state/GameMode.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
UIManager& UI() { return UIManager::Instance(); }

// Panels a finished menu or mission may leave registered on the kept canvas; each is
// closed only if it is there.
void HideLeftoverPanels() {
    UI().HidePanel<WinPanel>();
    UI().HidePanel<LostPanel>();
    UI().HidePanel<PausePanel>();
    UI().HidePanel<LevelPanel>();
    UI().HidePanel<MainPanel>();
    UI().HidePanel<GamePanel>();
}

void StartLoading(std::function<void()> action) {
    if (LoadPanel* load = UI().GetPanel<LoadPanel>()) load->GoMain(std::move(action));
}
}  // namespace

void StartScene::Start() {
    Time::SetTimeScale(1.0f);
    UI().ShowPanel<StartPanel>();
}

void MenuScene::Start() {
    Time::SetTimeScale(1.0f);
    UI().ShowPanel<MainPanel>();
    Invoke("ReqOperate", 0.5f, [] { ClientIdeSystem::Control(ClientIde::ReqOperate, 1); });
}

void LoadScene::Start() {
    Time::SetTimeScale(1.0f);
    UI().ShowPanel<LoadPanel>();
    HideLeftoverPanels();
    StartLoading([] {
        Log::Line("关卡:" + std::to_string(BrawnManager::Instance().tempLevelId));
        SceneManager::LoadScene(GameMode::PlayScene());
    });
}

void LoadHomeScene::Start() {
    Time::SetTimeScale(1.0f);
    HideLeftoverPanels();
    UI().ShowPanel<LoadPanel>();
    StartLoading([] { SceneManager::LoadScene("MainScene"); });
}

void GameScene::Awake() {
    UI().ShowPanel<GamePanel>();
    // The death fade ends the mission through the scene's HUD.
    LevelLoadFade::missionFailed = [](const std::string& reason) {
        if (GameUIController::instance) GameUIController::instance->MissionFailed(reason);
    };
}

void GameScene::Start() {
    Invoke("ReqOperate", 2.0f, [] { ClientIdeSystem::Control(ClientIde::ReqOperate, 2); });
}
