/*
 * Runs a weighted lottery: a draw is taken from a count stored in prefs, a highlight runs over the
 * boxes, and the prize is paid when it stops. StartLuckyDraw picks the box and saves the reduced
 * count before the animation has run, Move plays out that decision, and Finish hands the pick to
 * the panel, which pays it and opens the tips. The board component and the panel each hold their
 * own copy of the prefs key, and the two must match for the shown count to follow the draws.
 */
#include "game/menu/DrawPanel.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Shortcuts.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/LotteryPrizes.h"
#include "game/menu/MainPanel.h"
#include "game/menu/TipsPanel.h"
#include "game/ui/UIManager.h"

namespace {
constexpr float kStepSeconds = 0.1f;
constexpr float kHighlightDrop = 8.0f;  // the highlight sits a little below the box centre

// Looked up by name for each use, so a null result means there is no such panel at that moment;
// callers test for it.
DrawPanel* BoardPanel() { return dynamic_cast<DrawPanel*>(UIManager::Instance().FindPanel("DrawPanel")); }

// Clamps the id into the table, so -1 gives the first prize and 99 the last. The table needs at
// least one entry, since clamp requires an upper bound no lower than 0.
const LotteryPrize& BoxPrize(int id) {
    const auto& board = LotteryPrizes::Get().board;
    return board[static_cast<size_t>(std::clamp(id, 0, static_cast<int>(board.size()) - 1))];
}
}  // namespace

// ---- goLuckyDraw ---------------------------------------------------------------------------

void goLuckyDraw::Reflect(eng::TypeBuilder<goLuckyDraw>& t) {
    t.Field("transparentBox", &goLuckyDraw::transparentBox).Field("boxList", &goLuckyDraw::boxList);
    t.Field("drawCountPPName", &goLuckyDraw::drawCountPPName);
}

void goLuckyDraw::Start() {
    num = eng::Prefs::GetInt(drawCountPPName, 0);
    if (transparentBox) transparentBox->gameObject()->SetActive(false);
}

void goLuckyDraw::StartLuckyDraw() {
    num = eng::Prefs::GetInt(drawCountPPName, 0);
    if (num == 0) {
        // With no draws left, the click becomes a request for the video that adds some.
        if (DrawPanel* panel = BoardPanel()) panel->AddDrawCount();
        return;
    }
    // A click during a run spends nothing; Finish clears the flag.
    if (isRotate) return;
    isRotate = true;
    // Reassigned, never appended: the weights are the same eight for every draw.
    AA = LotteryPrizes::SplitWeights(LotteryPrizes::Get().boardWeights);
    // The total is fixed at 100 here. Weights that add up to less send the surplus to box 0, and a
    // larger sum can put the last boxes out of reach.
    int pick = RandomNum(AA, 100);
    if (pick >= 0 && pick < static_cast<int>(boxList.size())) chooseBox = boxList[static_cast<size_t>(pick)];
    if (transparentBox) transparentBox->gameObject()->SetActive(true);
    // Remembers the pick as unpaid, so that OnDisable can settle a run that is cut short.
    running_ = pick;
    StartCoroutine(Move(pick));
    // Spent and saved as the run starts, so leaving in the middle does not give the draw back.
    num = std::max(0, num - 1);
    eng::Prefs::SetInt(drawCountPPName, num);
    eng::Prefs::Save();
    if (DrawPanel* panel = BoardPanel()) panel->InitDrawCount();
}

// With weights 10, 20, 70 the running sums are 10, 30, 100. r = 10 is not below the first sum, so
// it gives index 1, and r = 100 is below none and falls through to 0. Index 0 thus gets 1 to 9 and
// 100, which is ten values, and the others get 20 and 70: the shares stay exact although r starts
// at 1.
int goLuckyDraw::PickByWeight(const std::vector<int>& rate, int r) {
    int sum = 0;
    for (size_t i = 0; i < rate.size(); ++i) {
        sum += rate[i];
        if (sum > r) return static_cast<int>(i);
    }
    return 0;
}

int goLuckyDraw::RandomNum(const std::vector<int>& rate, int total) {
    // The upper bound is exclusive: 0 to 7 here, 1 to total in the call below.
    if (rate.empty()) return eng::Random::Range(0, 8);
    return PickByWeight(rate, eng::Random::Range(1, total + 1));
}

// Slides the highlight to one box and waits as long as the slide takes, so that successive steps
// join into a steady run. A missing box or highlight still costs its wait, which keeps the length
// of the run unchanged.
eng::Routine goLuckyDraw::Step(int box) {
    if (box >= 0 && box < static_cast<int>(boxList.size()) && boxList[box] && transparentBox) {
        eng::Vector3 p = boxList[box]->localPosition();
        eng::tw::LocalMove(transparentBox->transform(), {p.x, p.y - kHighlightDrop, 0}, kStepSeconds);
    }
    co_await eng::WaitForSeconds{kStepSeconds};
}

// With eight boxes, index 2 and pick 5, the first stretch takes 6 steps (boxes 2 to 7), the laps
// 16 and the last stretch 6 (boxes 0 to 5): 28 steps of 0.1 s, about 2.8 s.
eng::Routine goLuckyDraw::Move(int pick) {
    int count = static_cast<int>(boxList.size());
    // From where the last run stopped to the end of the row...
    for (int i = index; i < count; ++i) co_await Step(i);
    // The old start is used up by now, so the field can already hold the place where the next run
    // begins.
    index = pick;
    // ...two full laps...
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 0; i < count; ++i) co_await Step(i);
    // ...and on until the highlight stands on the chosen box.
    for (int i = 0; i < count; ++i) {
        co_await Step(i);
        if (i == pick) {
            if (transparentBox && boxList[i]) {
                eng::Vector3 p = boxList[i]->localPosition();
                // Set outright, because the slide and the wait are equally long and nothing here
                // makes the slide finish first.
                transparentBox->transform()->SetLocalPosition({p.x, p.y - kHighlightDrop, 0});
            }
            break;
        }
    }
    Finish(pick);
}

// Reached both from a completed animation and from OnDisable. running_ is cleared before the
// payout, so a disable that follows finds nothing left to pay.
void goLuckyDraw::Finish(int pick) {
    running_ = -1;
    isRotate = false;
    if (DrawPanel* panel = BoardPanel()) {
        panel->InitDrawCount();
        panel->GetRewardDraw(pick);
    }
}

void goLuckyDraw::OnDisable() {
    // The panel closed during a run: the draw is already spent, so pay it now.
    if (running_ >= 0) Finish(running_);
}

// ---- DrawPanel -----------------------------------------------------------------------------

void DrawPanel::Reflect(eng::TypeBuilder<DrawPanel>& t) {
    t.Base<BasePanel>();
    t.Field("closeBtn", &DrawPanel::closeBtn).Field("drawBtn", &DrawPanel::drawBtn);
    t.Field("getCountBtn", &DrawPanel::getCountBtn).Field("goLuckyDraw", &DrawPanel::goLuckyDraw);
    t.Field("numTxt", &DrawPanel::numTxt).Field("itemSprite", &DrawPanel::itemSprite);
    t.Field("boxIcons", &DrawPanel::boxIcons).Field("boxTexts", &DrawPanel::boxTexts).Field("sprites", &DrawPanel::sprites);
}

void DrawPanel::Init() {
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<DrawPanel>();
        PlayButtonSound();
    });
    if (drawBtn) drawBtn->onClick.AddListener([this] {
        if (goLuckyDraw) goLuckyDraw->StartLuckyDraw();
        PlayButtonSound();
    });
    if (getCountBtn) getCountBtn->onClick.AddListener([this] {
        AddDrawCount();
        PlayButtonSound();
    });
    FillBoxes();
    InitDrawCount();
}

void DrawPanel::FillBoxes() {
    // Goes on to the end of the longer list and checks each list separately, so a box may have a
    // picture without a text or the reverse.
    for (size_t i = 0; i < boxIcons.size() || i < boxTexts.size(); ++i) {
        const LotteryPrize& p = BoxPrize(static_cast<int>(i));
        std::shared_ptr<eng::Sprite> icon;
        std::string label;
        if (p.IsItem()) {
            // Item pictures belong to the boxes from 4 on: box 4 takes itemSprite[0], box 7
            // itemSprite[3]. GetRewardDraw uses the same mapping, and the two must agree.
            size_t k = i >= 4 ? i - 4 : 0;
            if (k < itemSprite.size()) icon = itemSprite[k];
            label = AdShow::AdFanYi(p.nameZh, p.nameEn);
        } else {
            size_t s = p.type == 2 ? 1 : 0;
            if (s < sprites.size()) icon = sprites[s];
            label = "X" + std::to_string(p.count);
        }
        if (i < boxIcons.size() && boxIcons[i] && icon) boxIcons[i]->sprite = icon;
        if (i < boxTexts.size() && boxTexts[i]) boxTexts[i]->text = label;
    }
}

void DrawPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void DrawPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

int DrawPanel::GetDrawCount() const { return eng::Prefs::GetInt(drawCountPPName, 0); }

// Has to be called after each change of the stored count. Above zero the draw button works and the
// video button is hidden; at zero it is the other way round.
void DrawPanel::InitDrawCount() {
    int n = GetDrawCount();
    if (n > 0) {
        if (getCountBtn) getCountBtn->gameObject()->SetActive(false);
        if (drawBtn) drawBtn->interactable = true;
    } else {
        if (getCountBtn) getCountBtn->gameObject()->SetActive(true);
        if (drawBtn) drawBtn->interactable = false;
    }
    if (numTxt) numTxt->text = "X" + std::to_string(n);
}

void DrawPanel::AddDrawCount() {
    // The video may answer after the panel has gone. The callback therefore carries a handle and
    // its own copy of the key: the draws are credited either way, and just the display needs the
    // live panel.
    eng::Handle<DrawPanel> self(this);
    std::string key = drawCountPPName;
    ClientIdeSystem::Control(ClientIde::Video, "GetDrawCount", true, VideoCallback([self, key](bool ok) {
        if (!ok) {
            AdShow::AdAlert("获得抽奖次数失败!", "Failed to get draw count!");
            return;
        }
        // Read again when the answer comes, so a count that changed in the meantime is not
        // overwritten.
        eng::Prefs::SetInt(key, eng::Prefs::GetInt(key, 0) + 5);
        eng::Prefs::Save();
        if (DrawPanel* panel = self.get()) panel->InitDrawCount();
        AdShow::AdAlert("成功获得5次抽奖机会!", "Successfully obtained 5 chances of winning the lottery!");
    }));
}

void DrawPanel::GetRewardDraw(int id) {
    const LotteryPrize& prize = BoxPrize(id);
    TipsPanel* tips = nullptr;
    if (!prize.IsItem()) {
        LotteryPrizes::Grant(prize);
        eng::Log::Line("board: box " + std::to_string(id) + " pays " + std::to_string(prize.count) +
                       (prize.type == 2 ? " brawns" : " coins"));
        tips = UIManager::Instance().ShowPanel<TipsPanel>();
        // The prize is already paid at this point; the callback brings the hub's counters up to
        // date, if the hub exists.
        if (tips) tips->UpdateContext(prize.type, prize.count, [] {
            if (MainPanel* main = UIManager::Instance().GetPanel<MainPanel>()) {
                main->ChangeBrawn();
                main->ChangeCoins();
            }
        });
        return;
    }
    // Items stand in for outfit pieces: owned (1) unless already owned or worn.
    if (eng::Prefs::GetInt(prize.itemKey, 0) < 1) eng::Prefs::SetInt(prize.itemKey, 1);
    eng::Prefs::Save();
    eng::Log::Line("board: box " + std::to_string(id) + " grants " + prize.itemKey);
    size_t k = id >= 4 ? static_cast<size_t>(id - 4) : 0;
    std::shared_ptr<eng::Sprite> icon = k < itemSprite.size() ? itemSprite[k] : nullptr;
    tips = UIManager::Instance().ShowPanel<TipsPanel>();
    if (tips) tips->UpdateContext(AdShow::AdFanYi(prize.nameZh, prize.nameEn), icon);
}
