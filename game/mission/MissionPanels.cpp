// The three panels that end or pause a mission; their buttons share OutcomeActions.
#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/mission/GameUIController.h"
#include "game/mission/LostPanel.h"
#include "game/mission/OutcomeActions.h"
#include "game/mission/PausePanel.h"
#include "game/mission/WinPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/BKMusic.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
// The action runs first and the click sound after it, so the sound also plays when the action was
// refused for want of a brawn. A missing button is skipped.
void Bind(const Handle<Button>& button, void (*action)()) {
    if (button) button->onClick.AddListener([action] {
        action();
        PlayButtonSound();
    });
}

// Without a music object the panel opens silently.
void PlayOutcomeSound(const char* res) {
    if (BKMusic* music = BKMusic::Instance()) music->PlaySound(res);
}
}  // namespace

// ---- WinPanel ------------------------------------------------------------------------------

void WinPanel::Reflect(TypeBuilder<WinPanel>& t) {
    t.Base<BasePanel>();
    t.Field("nextBtn", &WinPanel::nextBtn).Field("restartBtn", &WinPanel::restartBtn).Field("homeBtn", &WinPanel::homeBtn);
    t.Field("levelText", &WinPanel::levelText);
}

void WinPanel::Init() {
    Bind(nextBtn, OutcomeActions::Next);
    Bind(restartBtn, OutcomeActions::Restart);
    Bind(homeBtn, OutcomeActions::Home);
    // The label takes its number from tempLevelId, which counts from 1, unlike Constants::level:
    // the first mission has level 0 and reads "Level 1".
    int id = BrawnManager::Instance().tempLevelId;
    if (levelText) levelText->text = AdShow::AdFanYi("第" + std::to_string(id) + "关", "Level " + std::to_string(id));
}

void WinPanel::ShowPanel() {
    BasePanel::ShowPanel();
    PlayOutcomeSound("Sounds/Win");
    BrawnManager& b = BrawnManager::Instance();
    // Winning the highest level moves progress on, replaying an earlier one does not: with
    // Levels() at 4, a win on 4 calls NextLevel and a win on 2 skips it.
    if (b.tempLevelId >= b.Levels()) b.NextLevel();
    AdShow::AdWin();
    ClientIdeSystem::Control(ClientIde::ReqOperate, 3);
}

void WinPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

// ---- LostPanel -----------------------------------------------------------------------------

void LostPanel::Reflect(TypeBuilder<LostPanel>& t) {
    t.Base<BasePanel>();
    t.Field("restartBtn", &LostPanel::restartBtn).Field("homeBtn", &LostPanel::homeBtn);
    t.Field("reasonText", &LostPanel::reasonText);
}

std::string LostPanel::ReasonForPlayer(const std::string& reason) {
    // The comparison is exact, including the full stop in the first reason and its absence in the
    // other two; a reason that differs in a single character reaches the player untranslated.
    if (reason == "You Die.") return AdShow::AdFanYi("你阵亡了。", reason);
    if (reason == "You hit the civilians") return AdShow::AdFanYi("你击中了平民", reason);
    if (reason == "You fall from environment") return AdShow::AdFanYi("你跌出了场景", reason);
    return reason;
}

void LostPanel::Init() {
    Bind(restartBtn, OutcomeActions::Restart);
    Bind(homeBtn, OutcomeActions::Home);
    // GameUIController::MissionFailed stored the reason in the HUD text before the panel's delay
    // began. Without that text the label keeps what it already shows.
    GameUIController* hud = GameUIController::instance;
    if (reasonText && hud && hud->missionFailedReasonText)
        reasonText->text = ReasonForPlayer(hud->missionFailedReasonText->text);
}

void LostPanel::ShowPanel() {
    BasePanel::ShowPanel();
    PlayOutcomeSound("Sounds/Lost");
    AdShow::AdLost();
    ClientIdeSystem::Control(ClientIde::ReqOperate, 4);
}

void LostPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdInGame();
}

// ---- PausePanel ----------------------------------------------------------------------------

void PausePanel::Reflect(TypeBuilder<PausePanel>& t) {
    t.Base<BasePanel>();
    t.Field("restartBtn", &PausePanel::restartBtn).Field("homeBtn", &PausePanel::homeBtn);
    t.Field("resumeBtn", &PausePanel::resumeBtn);
}

void PausePanel::Init() {
    // Restart and Home do not hide this panel, so they set the time scale to 1 themselves; resume
    // relies on HidePanel for it.
    Bind(restartBtn, OutcomeActions::Restart);
    Bind(homeBtn, OutcomeActions::Home);
    if (resumeBtn) resumeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<PausePanel>();
        PlayButtonSound();
    });
}

void PausePanel::ShowPanel() {
    BasePanel::ShowPanel();
    Time::SetTimeScale(0.0f);
    AdShow::AdPause();
}

void PausePanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    // Undoes the stop made in ShowPanel, for the resume button and for whatever else hides the
    // panel through this method.
    Time::SetTimeScale(1.0f);
    AdShow::AdInGame();
}
