/*
 * Draws random cells from the ones still covered and pays their prizes. Init rebuilds the state
 * from the preferences: a cell flagged 1 loses its cover, shows its picture and leaves dwIds, the
 * list that draws pick from. The free button goes through DrawBox and the video button through
 * AdDrawBox; both lead to PayCell, which grants the prize and stores the flag. While the panel
 * exists, the paid cell is then dropped from dwIds and revealed.
 */
#include "game/menu/GirdPanel.h"

#include <algorithm>
#include <string>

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
void SetShown(const eng::Handle<eng::Button>& b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

// Ids outside the table are pulled to its nearest end: with nine entries, -1 gives entry 0 and 12
// gives entry 8. The table must hold at least one entry, as the upper bound is its size minus one.
const LotteryPrize& CellPrize(int dwId) {
    const auto& grid = LotteryPrizes::Get().grid;
    return grid[static_cast<size_t>(std::clamp(dwId, 0, static_cast<int>(grid.size()) - 1))];
}
}  // namespace

// ---- GirdItem ------------------------------------------------------------------------------

void GirdItem::Reflect(eng::TypeBuilder<GirdItem>& t) {
    t.Field("id", &GirdItem::id).Field("state", &GirdItem::state).Field("box", &GirdItem::box);
}

void GirdItem::InitItem() { UpdateState(state); }

// Values other than 0 and 1 are stored but leave the cover as it is.
void GirdItem::UpdateState(int newState) {
    state = newState;
    if (!box) return;
    if (newState == 1) box->SetActive(false);
    else if (newState == 0) box->SetActive(true);
}

// ---- GirdImg -------------------------------------------------------------------------------

void GirdImg::Reflect(eng::TypeBuilder<GirdImg>& t) {
    t.Field("id", &GirdImg::id).Field("type", &GirdImg::type).Field("state", &GirdImg::state);
    t.Field("countText", &GirdImg::countText);
}

// Needs type and state set beforehand, as GirdPanel::Init does. Without an image component reward
// stays empty, and ShowImg then does nothing.
void GirdImg::InitItem() {
    reward = GetComponent<eng::UIImage>();
    if (!reward) return;
    if (GirdPanel* grid = UIManager::Instance().GetPanel<GirdPanel>()) {
        if (auto sprite = grid->GetImg(type)) reward->sprite = sprite;
    }
    if (countText) countText->text = std::to_string(CellPrize(id).count);
    // Scaled to nothing, the picture stays invisible until ShowImg grows it; a cell opened earlier
    // does so right away.
    reward->transform()->SetLocalScale({0, 0, 0});
    if (state == 1) ShowImg();
}

void GirdImg::ShowImg() {
    if (!reward) return;
    eng::tw::Scale(reward->transform(), 1.0f, 1.0f).SetUpdate(true);
    reward->SetNativeSize();
}

// ---- GirdPanel -----------------------------------------------------------------------------

void GirdPanel::Reflect(eng::TypeBuilder<GirdPanel>& t) {
    t.Base<BasePanel>();
    t.Field("closeBtn", &GirdPanel::closeBtn).Field("openBtn", &GirdPanel::openBtn).Field("freeBtn", &GirdPanel::freeBtn);
    t.Field("Items", &GirdPanel::Items).Field("imgs", &GirdPanel::imgs).Field("sprites", &GirdPanel::sprites);
}

std::string GirdPanel::BoxKey(int dwId) { return "GirdBox" + std::to_string(dwId); }
bool GirdPanel::IsOpened(int dwId) { return eng::Prefs::GetInt(BoxKey(dwId), 0) == 1; }

// Chooses the picture only. The amount and the payment come from the prize table, so this rule and
// the table's types have to agree cell by cell.
int GirdPanel::GetDrawType(int dwId) { return (dwId == 1 || dwId == 3 || dwId == 5 || dwId == 7) ? 2 : 1; }

// Returns null when the sprite list is too short; GirdImg::InitItem then keeps the sprite the
// image already has.
std::shared_ptr<eng::Sprite> GirdPanel::GetImg(int type) const {
    size_t i = type == 2 ? 1 : 0;
    return i < sprites.size() ? sprites[i] : nullptr;
}

void GirdPanel::Init() {
    for (auto& item : Items) {
        if (!item) continue;
        item->state = eng::Prefs::GetInt(BoxKey(item->id), 0);
        item->UpdateState(item->state);
        // dwIds starts with all nine ids, so after this loop it holds the cells not yet paid,
        // provided Items covers every cell.
        if (item->state == 1) dwIds.erase(std::remove(dwIds.begin(), dwIds.end(), item->id), dwIds.end());
    }
    for (auto& img : imgs) {
        if (!img) continue;
        img->type = GetDrawType(img->id);
        img->state = eng::Prefs::GetInt(BoxKey(img->id), 0);
        img->InitItem();
    }
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<GirdPanel>();
        PlayButtonSound();
    });
    SetShown(openBtn, false);
    if (openBtn) openBtn->onClick.AddListener([this] {
        AdDrawBox();
        PlayButtonSound();
    });
    if (freeBtn) freeBtn->onClick.AddListener([this] {
        DrawBox();
        PlayButtonSound();
    });
    // Two or more opened before this opening: the free draws are used up.
    if (dwIds.size() <= 7) {
        // Nine cells less two opened leaves seven. With one opened, eight are left and the free
        // button stays.
        SetShown(openBtn, true);
        SetShown(freeBtn, false);
    }
}

void GirdPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdInGame();
}

void GirdPanel::HidePanel(std::function<void()> cellBack) { BasePanel::HidePanel(std::move(cellBack)); }

void GirdPanel::DrawBox() {
    if (dwIds.empty()) {
        AdShow::AdAlert("恭喜已领取完全部九宫格奖励!", "Congratulations on receiving all the Nine Palaces rewards!");
        return;
    }
    // With a limit of 2, the first click draws, and the second draws and swaps the free button for
    // the video one. A third call would only count.
    ++drawCount;
    if (drawCount <= drawLimitCount) DrawOne();
    if (drawCount == drawLimitCount) {
        SetShown(openBtn, true);
        SetShown(freeBtn, false);
    }
}

void GirdPanel::DrawOne() {
    // The video route arrives without DrawBox's check, so an empty list has to be caught here
    // before an index is picked.
    if (dwIds.empty()) return;
    int k = eng::Random::Range(0, static_cast<int>(dwIds.size()));
    // k is a position in dwIds, not a cell id: with {0, 4, 8} left, k = 1 draws cell 4. The id is
    // copied because OnDraw erases it from the list.
    int id = dwIds[static_cast<size_t>(k)];
    OnDraw(id);
    // Items and imgs are indexed by cell id here, while Init reads the id field of each element,
    // so an element's position must equal its id.
    if (id >= 0 && id < static_cast<int>(Items.size()) && Items[id] && Items[id]->box) Items[id]->box->SetActive(false);
    if (id >= 0 && id < static_cast<int>(imgs.size()) && imgs[id]) imgs[id]->ShowImg();
}

void GirdPanel::AdDrawBox() {
    // The callback keeps a handle instead of this, so it can tell whether the panel still exists
    // when the video's answer arrives.
    eng::Handle<GirdPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "GirdDraw", true, VideoCallback([self](bool ok) {
        if (!ok) {
            AdShow::AdAlert("进行抽奖失败!", "Failed to draw lottery!");
            return;
        }
        if (GirdPanel* panel = self.get()) {
            panel->DrawOne();
            return;
        }
        // The grid was closed while the video played: the draw still pays, picked
        // among the cells the store says are left.
        std::vector<int> left;
        for (int id = 0; id < kCells; ++id)
            if (!IsOpened(id)) left.push_back(id);
        if (left.empty()) return;
        PayCell(left[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(left.size())))]);
    }));
}

void GirdPanel::OnDraw(int dwId) {
    PayCell(dwId);
    dwIds.erase(std::remove(dwIds.begin(), dwIds.end(), dwId), dwIds.end());
}

void GirdPanel::PayCell(int dwId) {
    const LotteryPrize& prize = CellPrize(dwId);
    LotteryPrizes::Grant(prize);
    // The flag is written and saved right after the grant; it is what keeps Init and IsOpened from
    // offering this cell again, also after a restart.
    eng::Prefs::SetInt(BoxKey(dwId), 1);
    eng::Prefs::Save();
    eng::Log::Line("grid: cell " + std::to_string(dwId) + " pays " + std::to_string(prize.count) +
                   (prize.type == 2 ? " brawns" : " coins"));
    if (TipsPanel* tips = UIManager::Instance().ShowPanel<TipsPanel>()) {
        // The menu panel is looked up when this function runs, not now, so a menu that is gone by
        // then is skipped.
        tips->UpdateContext(prize.type, prize.count, [] {
            if (MainPanel* main = UIManager::Instance().GetPanel<MainPanel>()) {
                main->ChangeCoins();
                main->ChangeBrawn();
            }
        });
    }
}
