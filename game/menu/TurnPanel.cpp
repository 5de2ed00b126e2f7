/*
 * Decides the prize first and then turns the wheel to match it. PlayTurn charges coins and starts
 * one PlayDraw; AdPlayTurn starts the PlayFiveDraw coroutine once the video has succeeded.
 * PlayDraw locks the buttons, draws dwId and runs the tween, whose completion calls OnTurnFinished
 * to grant the prize and open the notice. Confirming the notice unlocks the buttons and raises
 * Drawflag, which PlayFiveDraw waits for before its next spin.
 */
#include "game/menu/TurnPanel.h"

#include <string>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GetCoinsPanel.h"
#include "game/menu/LotteryPrizes.h"
#include "game/menu/MainPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

namespace {
// Sector numbers start at 1 and table indexes at 0. A number outside the table is clamped to its
// nearest end: with eight entries, 0 gives index 0 and 9 gives index 7.
const LotteryPrize& SectorPrize(int dwId) {
    const auto& wheel = LotteryPrizes::Get().wheel;
    int i = dwId - 1;
    return wheel[static_cast<size_t>(i < 0 ? 0 : (i >= static_cast<int>(wheel.size()) ? wheel.size() - 1 : i))];
}

void RefreshHubBrawnThenCoins() {
    if (MainPanel* main = UIManager::Instance().GetPanel<MainPanel>()) {
        main->ChangeBrawn();
        main->ChangeCoins();
    }
}
}  // namespace

void TurnPanel::Reflect(eng::TypeBuilder<TurnPanel>& t) {
    t.Base<BasePanel>();
    t.Field("turnTable", &TurnPanel::turnTable).Field("adDrawBtn", &TurnPanel::adDrawBtn);
    t.Field("coinDrawBtn", &TurnPanel::coinDrawBtn).Field("closeBtn", &TurnPanel::closeBtn);
    t.Field("price", &TurnPanel::price).Field("drawPrice", &TurnPanel::drawPrice);
    t.Field("sectorTexts", &TurnPanel::sectorTexts).Field("sectorIcons", &TurnPanel::sectorIcons);
    t.Field("sprites", &TurnPanel::sprites);
}

void TurnPanel::Init() {
    if (price) price->text = "X" + std::to_string(drawPrice);
    FillSectors();
    if (adDrawBtn) adDrawBtn->onClick.AddListener([this] {
        AdPlayTurn();
        PlayButtonSound();
    });
    if (coinDrawBtn) coinDrawBtn->onClick.AddListener([this] {
        PlayTurn();
        PlayButtonSound();
    });
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<TurnPanel>();
        PlayButtonSound();
    });
}

void TurnPanel::FillSectors() {
    // The loops follow the layout's lists, not the prize table, so a layout may have fewer labels
    // or icons than there are prizes.
    for (size_t i = 0; i < sectorTexts.size(); ++i) {
        const LotteryPrize& p = SectorPrize(static_cast<int>(i) + 1);
        if (sectorTexts[i]) sectorTexts[i]->text = std::to_string(p.count);
    }
    for (size_t i = 0; i < sectorIcons.size(); ++i) {
        const LotteryPrize& p = SectorPrize(static_cast<int>(i) + 1);
        size_t s = p.type == 2 ? 1 : 0;
        if (sectorIcons[i] && s < sprites.size() && sprites[s]) sectorIcons[i]->sprite = sprites[s];
    }
}

void TurnPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void TurnPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void TurnPanel::PlayTurn() {
    BrawnManager& store = BrawnManager::Instance();
    // A balance equal to the price is enough: at a price of 500, 499 coins open the coin offer
    // with nothing taken, and 500 coins buy a spin.
    if (store.Coins() < drawPrice) {
        UIManager::Instance().ShowPanel<GetCoinsPanel>();
        return;
    }
    store.DelCoins(drawPrice);
    if (MainPanel* main = UIManager::Instance().GetPanel<MainPanel>()) main->ChangeCoins();
    PlayDraw();
}

void TurnPanel::AdPlayTurn() {
    eng::Handle<TurnPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "Draws", true, VideoCallback([self](bool ok) {
        if (!ok) {
            AdShow::AdAlert("抽奖失败!", "Lottery failed!");
            return;
        }
        // The five spins need the wheel: a player who closed it meanwhile gets it back.
        TurnPanel* panel = self.get();
        if (!panel) panel = UIManager::Instance().ShowPanel<TurnPanel>();
        // The coroutine is started on the panel found now, which may be a different object from
        // the one that asked for the video.
        if (panel) panel->StartCoroutine(panel->PlayFiveDraw());
    }));
}

void TurnPanel::SetButtonsInteractable(bool on) {
    if (adDrawBtn) adDrawBtn->interactable = on;
    if (coinDrawBtn) coinDrawBtn->interactable = on;
    if (closeBtn) closeBtn->interactable = on;
}

// The z0 term cancels the starting angle, so the resting place depends on dwId alone. With z0 =
// 90, turns = 4 and dwId = 3 the result is 1440 + 360 - 90 + 90 = 1800; the wheel ends at 90 -
// 1800 = -1710 degrees, which is the same as 90, or 45 * (3 - 1).
float TurnPanel::TurnAngle(float z0, int turns, int dwId) {
    return 360.0f * static_cast<float>(turns) + 360.0f - 45.0f * static_cast<float>(dwId - 1) + z0;
}

int TurnPanel::GetDwId() { return eng::Random::Range(1, 8); }

void TurnPanel::PlayDraw() {
    Drawflag = false;
    SetButtonsInteractable(false);
    // The previous sequence is dropped first, so that two of them never turn the same wheel.
    ClearTween();
    // The upper bound is exclusive, here and in the next line: 4 or 5 extra turns, and a sector
    // from 1 to 7.
    int turns = eng::Random::Range(4, 6);
    dwId = eng::Random::Range(1, 8);
    eng::GameObject* wheel = turnTable.get();
    if (!wheel) {
        // No wheel to turn: pay at once rather than take the coins for nothing.
        OnTurnFinished();
        return;
    }
    // The tween runs on after this call returns, so it holds handles to the wheel and the panel
    // and checks them on each use.
    eng::Handle<eng::Transform> t(wheel->transform());
    float z0 = t->localEulerAngles().z;
    float angle = TurnAngle(z0, turns, dwId);
    // Kept on the heap because the getter and the setter share it and both outlive this function.
    auto progress = std::make_shared<float>(0.0f);
    eng::Tween turn = eng::Tween::Float([progress] { return *progress; },
                                        [progress, t, z0, angle](float p) {
                                            *progress = p;
                                            // At p = 0 the wheel stands at z0 and at p = 1 at z0 -
                                            // angle, so the rotation is computed from the start
                                            // each time and no rounding error builds up.
                                            if (eng::Transform* tr = t.get()) tr->SetLocalEulerAngles({0, 0, z0 - angle * p});
                                        },
                                        1.0f, 4.0f)
                          .SetEase(eng::Ease::Linear);
    eng::Handle<TurnPanel> self(this);
    sequence = eng::Sequence::Create();
    // The inner tween is linear so that the InOutCubic set on the sequence is the only easing that
    // shapes the spin.
    sequence.Append(turn)
        .SetEase(eng::Ease::InOutCubic)
        .SetTarget(wheel)
        .OnUpdate([self] {
            if (TurnPanel* p = self.get()) p->OnTurnUpdate();
        })
        .OnComplete([self] {
            if (TurnPanel* p = self.get()) p->OnTurnFinished();
        });
}

// Holds the flag down while the wheel turns, so PlayFiveDraw cannot move on before this spin has
// been confirmed.
void TurnPanel::OnTurnUpdate() { Drawflag = false; }

void TurnPanel::OnTurnFinished() {
    const LotteryPrize& prize = SectorPrize(dwId);
    // The prize is granted before the notice opens, so it does not depend on the click; confirming
    // only unlocks the wheel and redraws the hub.
    LotteryPrizes::Grant(prize);
    eng::Log::Line("wheel: sector " + std::to_string(dwId) + " pays " + std::to_string(prize.count) +
                   (prize.type == 2 ? " brawns" : " coins"));
    eng::Handle<TurnPanel> self(this);
    auto confirm = [self] {
        if (TurnPanel* p = self.get()) {
            p->Drawflag = true;
            p->SetButtonsInteractable(true);
        }
        // Stands outside the check above because the hub's balances have to be redrawn even if the
        // wheel panel is gone by then.
        RefreshHubBrawnThenCoins();
    };
    if (TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>()) {
        tips->UpdateContext(prize.type, prize.count, confirm);
    } else {
        confirm();  // no notice to confirm: do not leave the wheel locked
    }
}

eng::Routine TurnPanel::PlayFiveDraw() {
    int count = 5;
    eng::Handle<TurnPanel> self(this);
    while (count > 0) {
        // Lowered before the spin, not after it: with neither a wheel nor a notice, PlayDraw
        // confirms before it returns, and lowering the flag afterwards would leave the wait below
        // stuck.
        Drawflag = false;
        PlayDraw();
        --count;
        // A destroyed panel also ends the wait; the check after it then leaves the coroutine
        // before any member is touched.
        co_await eng::WaitUntil{[self] { return !self || self->Drawflag; }};
        if (!self) co_return;
    }
}

void TurnPanel::ClearTween() {
    if (sequence.IsActive()) sequence.Kill();
    // An empty sequence takes the place of the killed one, so no later call works on a finished
    // tween.
    sequence = eng::Sequence();
}
