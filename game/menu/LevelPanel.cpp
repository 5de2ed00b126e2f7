/*
 * Runs the level-select screen. Init wires the buttons, locks the whole set of levels and then
 * opens the first ones by the count in BrawnManager; the page methods afterwards swap which group
 * of buttons is visible. A tap on an open level ends in GetClickLevelID, which either turns to the
 * brawn panel or pays and leaves for the loading scene. The choice travels through BrawnManager's
 * tempLevelId and Constants::level, so both are set before the scene load.
 */
#include "game/menu/LevelPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/SceneManager.h"
#include "game/bridge/AdShow.h"
#include "game/menu/BrawnPanel.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/GunShopPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/ShopPanel.h"
#include "game/menu/UnlockPanel.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/UIManager.h"

using namespace eng;

void LevelPanel::Reflect(TypeBuilder<LevelPanel>& t) {
    t.Base<BasePanel>();
    t.Field("levelButtons", &LevelPanel::levelButtons).Field("pages", &LevelPanel::pages);
    t.Field("CloseBtn", &LevelPanel::CloseBtn).Field("PrevBtn", &LevelPanel::PrevBtn).Field("NextBtn", &LevelPanel::NextBtn);
    t.Field("pageIndex", &LevelPanel::pageIndex).Field("lockBtns", &LevelPanel::lockBtns);
    t.Field("pageText", &LevelPanel::pageText);
}

namespace {
// A level button's lock mark is its second child.
GameObject* LockMark(GameObject* button) {
    Transform* mark = button->transform()->childCount() > 1 ? button->transform()->GetChild(1) : nullptr;
    return mark ? mark->gameObject() : nullptr;
}

// Keeps both signs of a lock in step: a locked button takes no taps and shows its mark. The mark
// carries its own button, which is how a locked level can still lead to the unlock panel.
void SetLocked(GameObject* button, bool locked) {
    if (auto* b = button->GetComponent<Button>()) b->interactable = !locked;
    if (GameObject* mark = LockMark(button)) mark->SetActive(locked);
}
}  // namespace

void LevelPanel::Init() {
    // The listeners keep a handle and test it before use, so a tap that outlives the panel only
    // plays the sound.
    Handle<LevelPanel> self(this);
    if (CloseBtn) CloseBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<LevelPanel>();
        PlayButtonSound();
    });
    if (PrevBtn) PrevBtn->onClick.AddListener([self] {
        if (self) self->PagePrev();
        PlayButtonSound();
    });
    if (NextBtn) NextBtn->onClick.AddListener([self] {
        if (self) self->PageNext();
        PlayButtonSound();
    });
    // Button i starts level i + 1; a tap on its lock mark offers the unlock instead.
    for (size_t i = 0; i < levelButtons.size(); ++i) {
        GameObject* button = levelButtons[i].get();
        // An empty slot is skipped but still uses up its number, so the buttons after it keep
        // their level ids.
        if (!button) continue;
        int levelID = static_cast<int>(i) + 1;
        if (auto* b = button->GetComponent<Button>()) b->onClick.AddListener([self, levelID] {
            if (self) self->GetClickLevelID(levelID);
            PlayButtonSound();
        });
        if (GameObject* mark = LockMark(button))
            if (auto* b = mark->GetComponent<Button>()) {
                lockBtns.emplace_back(b);
                b->onClick.AddListener([self] {
                    if (self) self->UnLocked();
                    PlayButtonSound();
                });
            }
    }
    // The order matters: SetUnLockingStatus only opens buttons and never closes one, so locking
    // last would leave them all shut.
    LockLevels();
    SetUnLockingStatus();
    pageIndex = 0;
    ShowPageNumber();
}

void LevelPanel::ShowPageNumber() {
    if (pageText) pageText->text = std::to_string(pageIndex + 1) + " / " + std::to_string(pages.size());
}

void LevelPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdLevelChoose();
}

void LevelPanel::LockLevels() {
    for (auto& button : levelButtons)
        if (button) SetLocked(button.get(), true);
}

void LevelPanel::SetUnLockingStatus() {
    int n = BrawnManager::Instance().Levels();
    // The button count caps the loop: with Levels() at 5 and 3 buttons, i stops at 2 and all three
    // open.
    for (int i = 0; i < n && i < static_cast<int>(levelButtons.size()); ++i)
        if (levelButtons[static_cast<size_t>(i)]) SetLocked(levelButtons[static_cast<size_t>(i)].get(), false);
}

void LevelPanel::GetClickLevelID(int levelID) {
    auto& store = BrawnManager::Instance();
    auto& ui = UIManager::Instance();
    // With no brawn left the method returns before anything is spent, hidden or recorded.
    if (store.Brawns() <= 0) {
        ui.ShowPanel<BrawnPanel>();
        return;
    }
    store.SetBrawns(store.Brawns() - 1);
    ui.HidePanel<MainPanel>();
    ui.HidePanel<ShopPanel>();
    ui.HidePanel<GunShopPanel>();
    ui.HidePanel<LevelPanel>();
    // The store gets the 1-based id and Constants::level the 0-based index: the third button gives
    // 3 and 2.
    store.tempLevelId = levelID;
    Constants::level = levelID - 1;
    SceneManager::LoadScene("LoadScene");
}

void LevelPanel::UnLocked() { UIManager::Instance().ShowPanel<UnlockPanel>(); }

void LevelPanel::ShowPage() {
    for (auto& page : pages)
        if (page) page->SetActive(false);
    // pageIndex is a reflected field and may be set from outside, so it is range-checked; out of
    // range, no page is shown.
    if (pageIndex >= 0 && pageIndex < static_cast<int>(pages.size()) && pages[static_cast<size_t>(pageIndex)])
        pages[static_cast<size_t>(pageIndex)]->SetActive(true);
    ShowPageNumber();
}

void LevelPanel::PagePrev() {
    if (pages.empty()) return;
    // Wraps backwards: with 3 pages, index 0 gives -1 and becomes 2. The empty check above keeps
    // this from yielding -1.
    pageIndex = pageIndex - 1 < 0 ? static_cast<int>(pages.size()) - 1 : pageIndex - 1;
    ShowPage();
    AdShow::AdLevelChoose();
}

void LevelPanel::PageNext() {
    if (pages.empty()) return;
    // Wraps forwards: with 3 pages, index 2 would become 3 and returns to 0.
    pageIndex = pageIndex + 1 >= static_cast<int>(pages.size()) ? 0 : pageIndex + 1;
    ShowPage();
    AdShow::AdLevelChoose();
}
