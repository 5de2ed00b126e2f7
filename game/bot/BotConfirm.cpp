/*
 * Picks the one button to tap next from the panel on top and the mission's dialogues, and taps it
 * after a random delay. The two choosers keep no state and judge the screen afresh on each call.
 * TapWhenReady remembers its target and the time of the tap between calls, so it has to be called
 * again with the same target until that time comes.
 */
#include "game/bot/BotConfirm.h"

#include "engine/core/Random.h"
#include "engine/ui/EventSystem.h"
#include "game/menu/BrawnPanel.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/LevelPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/mission/GamePanel.h"
#include "game/mission/GameUIController.h"
#include "game/mission/LostPanel.h"
#include "game/mission/PlayerController.h"
#include "game/mission/WinPanel.h"
#include "game/scenes/LoadPanel.h"
#include "game/ui/BasePanel.h"

using namespace eng;

namespace {
GameObject* Of(const Handle<Button>& b) { return b ? b->gameObject() : nullptr; }
bool Shown(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
}  // namespace

BotConfirm::Choice BotConfirm::NextMenuTap(BasePanel* top, int level) {
    if (!top || dynamic_cast<LoadingPanelBase*>(top)) return {};  // a loading bar is waited out
    if (dynamic_cast<BrawnPanel*>(top)) return {Step::NoBrawns, nullptr};
    GameObject* target = nullptr;
    if (auto* main = dynamic_cast<MainPanel*>(top)) target = Of(main->playOneBtn);
    else if (auto* outfits = dynamic_cast<ShopPanel*>(top)) target = Of(outfits->nextBtn);
    else if (auto* guns = dynamic_cast<GunShopPanel*>(top)) target = Of(guns->NextBtn);
    else if (auto* levels = dynamic_cast<LevelPanel*>(top)) {
        // Level 1 is index 0. Level 0 wraps to a huge size_t and fails the bounds test below, so
        // it never indexes the list.
        size_t i = static_cast<size_t>(level - 1);
        GameObject* button = i < levels->levelButtons.size() ? levels->levelButtons[i].get() : nullptr;
        // A level on another page is reached by turning the pages.
        target = button && button->activeInHierarchy() ? button : Of(levels->NextBtn);
    } else if (Button* close = top->CloseButton()) {
        target = close->gameObject();  // anything else on the way is put away
    }
    return target ? Choice{Step::Tap, target} : Choice{};
}

GameObject* BotConfirm::NextMissionTap(BasePanel* top) {
    // The mission's own panels are left open here. Another panel without a close button falls
    // through to the dialogues below.
    if (top && !dynamic_cast<GamePanel*>(top) && !dynamic_cast<WinPanel*>(top) && !dynamic_cast<LostPanel*>(top))
        if (Button* close = top->CloseButton()) return close->gameObject();
    // The rig's dialogues come before those of the HUD, so with both shown the rig's is answered
    // first.
    if (const PlayerController* rig = PlayerController::instance) {
        if (Shown(rig->ReLoadDialogue)) return Of(rig->reLoadOKButton);
        if (Shown(rig->ChangeDialogue)) return Of(rig->changeOKButton);
    }
    const GameUIController* hud = GameUIController::instance;
    if (!hud) return nullptr;
    if (Shown(hud->pausedDialogue)) return Of(hud->pausedResumeButton);
    if (Shown(hud->cancelMapButton)) return hud->cancelMapButton.get();
    if (Shown(hud->objectiveDialogue)) return Of(hud->objectiveCloseButton);
    return nullptr;
}

bool BotConfirm::TapWhenReady(GameObject* target, double now) {
    if (!target) return false;
    // Another target starts a new delay. A null target returns above without touching seen_, so a
    // button that vanishes and comes back keeps its old tap time.
    if (target != seen_.get()) {
        seen_ = target;
        tapAt_ = now + Random::Range(minRead, maxRead);
    }
    if (now < tapAt_) return false;
    // An empty result means that the tap landed. After any other, seen_ stays set, so the next try
    // waits only retryDelay and not a whole reading time.
    if (!EventSystem::Tap(target).empty()) {
        tapAt_ = now + retryDelay;
        return false;
    }
    ++taps_;
    // The same button, such as the one that turns the level pages, then gets a full delay before
    // its next tap.
    seen_ = nullptr;
    return true;
}

void BotConfirm::Forget() { seen_ = nullptr; }
