/*
 * Switches the mission HUD between play, map, pause and outcome states and moves the player on to
 * the next scene. Button clicks and named messages end in the same operations, which toggle
 * display objects and, where play must stop or go on, the global time scale. A mission's end first
 * records its result, then waits in a coroutine before a panel opens and time stops. Restart and
 * LoadNext leave the time scale alone; Start of the newly loaded scene sets it back to 1.
 */
#include "game/mission/GameUIController.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Shortcuts.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/mission/LostPanel.h"
#include "game/mission/PlayerController.h"
#include "game/mission/WinPanel.h"
#include "game/state/Constants.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
constexpr float kOutcomeDelay = 1.5f;
constexpr int kCoinsPerMission = 3000;
constexpr int kLastSceneLevel = 10;  // LoadNext replays the mission scene up to this unlock count

// An unset handle is skipped, so a scene may leave out a HUD object without breaking the
// operations that toggle it.
void Show(const Handle<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void GameUIController::Reflect(TypeBuilder<GameUIController>& t) {
    t.Field("bikeControls", &GameUIController::bikeControls)
        .Field("shootingControls", &GameUIController::shootingControls)
        .Field("objectiveDialogue", &GameUIController::objectiveDialogue)
        .Field("objectiveText", &GameUIController::objectiveText)
        .Field("loadingScreen", &GameUIController::loadingScreen)
        .Field("missionCompleteDialogue", &GameUIController::missionCompleteDialogue)
        .Field("missionFailedDialogue", &GameUIController::missionFailedDialogue)
        .Field("missionFailedReasonText", &GameUIController::missionFailedReasonText)
        .Field("pausedDialogue", &GameUIController::pausedDialogue)
        .Field("gunChangeButton", &GameUIController::gunChangeButton)
        .Field("bigmapCam", &GameUIController::bigmapCam)
        .Field("cancelMapButton", &GameUIController::cancelMapButton)
        .Field("circleMiniMap", &GameUIController::circleMiniMap)
        .Field("mapSprite", &GameUIController::mapSprite)
        .Field("crossHair", &GameUIController::crossHair)
        .Field("openMapButton", &GameUIController::openMapButton)
        .Field("objectiveCloseButton", &GameUIController::objectiveCloseButton)
        .Field("pausedResumeButton", &GameUIController::pausedResumeButton)
        .Field("pausedRestartButton", &GameUIController::pausedRestartButton)
        .Field("pausedHomeButton", &GameUIController::pausedHomeButton);
}

GameUIController::GameUIController() { SetPhases(Phase::Update); }

void GameUIController::Awake() { instance = this; }

void GameUIController::OnDestroy() {
    // A newer controller may have taken the slot already; clearing it unconditionally would leave
    // that one unreachable.
    if (instance == this) instance = nullptr;
    gunChangePulse_.Kill();
}

void GameUIController::Start() {
    Show(loadingScreen, false);
    Time::SetTimeScale(1.0f);
    if (openMapButton) openMapButton->onClick.AddListener([this] { OpenMap(); });
    if (cancelMapButton)
        if (auto* b = cancelMapButton->GetComponent<Button>()) b->onClick.AddListener([this] { CloseMap(); });
    if (objectiveCloseButton) objectiveCloseButton->onClick.AddListener([this] { CloseObjectiveDialogue(); });
    if (pausedResumeButton) pausedResumeButton->onClick.AddListener([this] { Resume(); });
    if (pausedRestartButton) pausedRestartButton->onClick.AddListener([this] { Restart(); });
    if (pausedHomeButton) pausedHomeButton->onClick.AddListener([this] { Home(); });
}

// The device's back key toggles the scene's pause dialogue, paired with the time scale.
// A panel over the mission (pause, outcome, settings, the brawn offer) takes the key itself.
void GameUIController::Update() {
    // Without a pause dialogue the key does nothing, so it cannot stop time with nothing on screen
    // to show it.
    if (!Input::GetKeyDown("escape") || !pausedDialogue) return;
    if (BasePanel* top = UIManager::Instance().TopPanel(); top && top->TakesMenuKeys()) return;
    bool show = !pausedDialogue->activeSelf();
    pausedDialogue->SetActive(show);
    Time::SetTimeScale(show ? 0.0f : 1.0f);
}

bool GameUIController::OnMessage(std::string_view message, const std::any& argument) {
    if (message == "MissionFailed") {
        // The pointer form of any_cast gives null instead of throwing when the argument is missing
        // or is not exactly a std::string; a string literal, held as const char*, therefore fails
        // the mission with an empty reason.
        const auto* reason = std::any_cast<std::string>(&argument);
        MissionFailed(reason ? *reason : std::string());
        return true;
    }
    static const std::pair<std::string_view, void (GameUIController::*)()> kOperations[] = {
        {"OpenMap", &GameUIController::OpenMap}, {"CloseMap", &GameUIController::CloseMap},
        {"CloseObjectiveDialogue", &GameUIController::CloseObjectiveDialogue},
        {"MissionComplete", &GameUIController::MissionComplete}, {"Restart", &GameUIController::Restart},
        {"Next", &GameUIController::Next}, {"Home", &GameUIController::Home}, {"Resume", &GameUIController::Resume},
        {"GamePaused", &GameUIController::GamePaused},
    };
    for (const auto& [name, op] : kOperations)
        if (message == name) {
            (this->*op)();
            return true;
        }
    return false;
}

void GameUIController::OpenMap() {
    ClientIdeSystem::Control(ClientIde::Native, "108", true);
    Show(bigmapCam, true);
    Show(cancelMapButton, true);
    Show(circleMiniMap, false);
    Show(bikeControls, false);
    Show(shootingControls, false);
    Show(crossHair, false);  // it would float over the map; CloseMap brings it back with the foot rig
    Show(mapSprite, true);
    Time::SetTimeScale(0.0f);
}

void GameUIController::CloseMap() {
    // Until the rig controller runs, the mission is on foot.
    bool shooting = !PlayerController::instance || PlayerController::instance->isShootingMode;
    // The mode is read afresh rather than remembered from OpenMap: on the bike the bike controls
    // return and the crosshair stays hidden, on foot it is the reverse.
    Show(bikeControls, !shooting);
    Show(shootingControls, shooting);
    Show(crossHair, shooting);
    Show(bigmapCam, false);
    Show(cancelMapButton, false);
    Show(circleMiniMap, true);
    Show(mapSprite, false);
    Time::SetTimeScale(1.0f);
}

void GameUIController::GunChangeButtonAnim(bool isplay) {
    gunChangePulse_.Kill();
    if (!gunChangeButton) return;
    Handle<Transform> t(gunChangeButton->transform());
    // A killed pulse can leave the button part-way, say at 1.1, so the scale goes back to 1 before
    // a new pulse starts or the button rests.
    t->SetLocalScale(Vector3::one());
    // Each leg takes 0.4 s and yoyo reverses it, so a full swell and shrink lasts 0.8 s.
    if (isplay) gunChangePulse_ = tw::Scale(t, 1.15f, 0.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void GameUIController::ShowObjectives(const std::string& obj) {
    AdShow::AdInGame();
    Show(objectiveDialogue, true);
    if (objectiveText) objectiveText->text = obj;
}

void GameUIController::CloseObjectiveDialogue() {
    Show(objectiveDialogue, false);
    Time::SetTimeScale(1.0f);
}

void GameUIController::MissionComplete() {
    AdShow::AdWin();
    // The level index starts at 0 and the stored value is a count, so a win unlocks another
    // mission only on the newest one: level 2 with 3 stored gives 4, while replaying level 0
    // leaves 3. The coins below are paid either way.
    if (Constants::level + 1 == Prefs::GetInt(Constants::LastLevelUnLock))
        Prefs::SetInt(Constants::LastLevelUnLock, Prefs::GetInt(Constants::LastLevelUnLock) + 1);
    Prefs::SetInt(Constants::totalCoins, Prefs::GetInt(Constants::totalCoins) + kCoinsPerMission);
    Prefs::Save();
    StartCoroutine(waitforShowDialogue("complete"));
}

void GameUIController::MissionFailed(const std::string& reason) {
    AdShow::AdLost();
    // LostPanel reads its reason from this text when it initialises, so it must be written before
    // the panel opens.
    if (missionFailedReasonText) missionFailedReasonText->text = reason;
    StartCoroutine(waitforShowDialogue("failed"));
}

// The status is taken by value because the coroutine outlives the call that started it. Anything
// but "complete" opens the lose panel.
Routine GameUIController::waitforShowDialogue(std::string status) {
    co_await WaitForSeconds{kOutcomeDelay};
    if (status == "complete") UIManager::Instance().ShowPanel<WinPanel>();
    else UIManager::Instance().ShowPanel<LostPanel>();
    Time::SetTimeScale(0.0f);
}

void GameUIController::Restart() {
    Show(loadingScreen, true);
    SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().name);
}

void GameUIController::Next() {
    AdShow::AdLoad();
    // Raised before the coroutine starts; the reloaded scene's LevelController picks its mission
    // root from this index.
    Constants::level += 1;
    StartCoroutine(LoadNext());
}

Routine GameUIController::LoadNext() {
    Show(loadingScreen, true);
    // A mission's outcome leaves the time scale at 0, where a wait on game time would never
    // finish, so this one runs on real time.
    co_await WaitForSecondsRealtime{1.0f};
    // The unlock count decides, not the mission just played: at 10 the mission scene loads again,
    // at 11 the menu does.
    if (Prefs::GetInt(Constants::LastLevelUnLock) <= kLastSceneLevel)
        SceneManager::LoadSceneAsync(SceneManager::GetActiveScene().name);
    else
        SceneManager::LoadSceneAsync("Menu");
    AdShow::AdLoadEnd();
}

void GameUIController::Home() {
    AdShow::AdHome();
    Show(loadingScreen, true);
    SceneManager::LoadSceneAsync("Menu");
}

void GameUIController::Resume() {
    Time::SetTimeScale(1.0f);
    Show(pausedDialogue, false);
}

void GameUIController::GamePaused() {
    AdShow::AdPause();
    Time::SetTimeScale(0.0f);
    Show(pausedDialogue, true);
}
