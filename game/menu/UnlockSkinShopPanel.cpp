/*
 * Unlocks skins for watched videos in two steps that share tempId. A row's button calls UnLock,
 * which stores the row's id there and opens the offer; UnLockSkin later reads it, asks for the
 * video and, on success, stores the skin's flag. The rows are drawn from the stored flags, through
 * SeedAndRefresh in Init and RefItem afterwards, so a change is saved first and shown second.
 */
#include "game/menu/UnlockSkinShopPanel.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/ShopRows.h"
#include "game/menu/UnlockPanel.h"
#include "game/ui/UIManager.h"

using namespace eng;

// ---- row -----------------------------------------------------------------------------------

void UnlockSkinItem::Reflect(TypeBuilder<UnlockSkinItem>& t) {
    t.Field("id", &UnlockSkinItem::id).Field("state", &UnlockSkinItem::state);
    t.Field("unlockBtn", &UnlockSkinItem::unlockBtn).Field("unlockedBtn", &UnlockSkinItem::unlockedBtn);
}

void UnlockSkinItem::Start() {
    // The id is copied into the listener here, so changing the field after Start does not change
    // which row this button unlocks.
    int row = id;
    if (unlockBtn) unlockBtn->onClick.AddListener([row] {
        if (auto* shop = UIManager::Instance().GetPanel<UnlockSkinShopPanel>()) shop->UnLock(row);
        PlayButtonSound();
    });
    if (unlockedBtn) unlockedBtn->onClick.AddListener(PlayButtonSound);  // already unlocked: the click alone
}

void UnlockSkinItem::UpdateState(int newState) {
    state = newState;
    // The two conditions are opposites, so exactly one of the buttons is active: state 1 shows the
    // mark, while 0 or 2 shows the unlock button.
    if (unlockBtn) unlockBtn->gameObject()->SetActive(newState != 1);
    if (unlockedBtn) unlockedBtn->gameObject()->SetActive(newState == 1);
}

// ---- panel ---------------------------------------------------------------------------------

void UnlockSkinShopPanel::Reflect(TypeBuilder<UnlockSkinShopPanel>& t) {
    t.Base<BasePanel>();
    t.Field("CloseBtn", &UnlockSkinShopPanel::CloseBtn).Field("skinItems", &UnlockSkinShopPanel::skinItems);
    t.Field("tempId", &UnlockSkinShopPanel::tempId).Field("unLockSkinBtn", &UnlockSkinShopPanel::unLockSkinBtn);
}

void UnlockSkinShopPanel::Init() {
    if (CloseBtn) CloseBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<UnlockSkinShopPanel>();
        PlayButtonSound();
    });
    Handle<UnlockSkinShopPanel> self(this);
    if (unLockSkinBtn) unLockSkinBtn->onClick.AddListener([self] {
        // The handle turns a click on a destroyed panel into nothing more than the sound.
        if (UnlockSkinShopPanel* p = self.get()) p->UnLockSkin();
        PlayButtonSound();
    });
    ShopRows::SeedAndRefresh(skinItems, SaveSkinName, SaveCurrentSkinName);
}

void UnlockSkinShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void UnlockSkinShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void UnlockSkinShopPanel::UnLock(int id) {
    // Only one row can be waiting: choosing row 2 and then row 5 leaves 5, and the next video
    // request is made for that row.
    tempId = id;
    UIManager::Instance().ShowPanel<UnlockPanel>();
}

void UnlockSkinShopPanel::UnLockSkin() {
    // The row is looked up before the video is requested, so an id without a row never costs the
    // player a video.
    UnlockSkinItem* item = ShopRows::Row(skinItems, tempId, "UnlockSkinShopPanel: there is no skin row ");
    if (!item) return;
    // The key is fixed now: the answer may come after the panel is gone.
    std::string key = SaveSkinName + std::to_string(item->id);
    Handle<UnlockSkinShopPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "unlockSkin", true, VideoCallback([self, key](bool ok) {
        if (!ok) {
            AdShow::AdAlert("领取皮肤失败!", "Failed to claim skin!");
            return;
        }
        // Stored and saved before any panel is touched. If this panel is gone the redraw is
        // skipped, but the skin is kept under its key, such as "MistralItemSkin2" for id 2.
        Prefs::SetInt(key, 1);
        Prefs::Save();
        if (UnlockSkinShopPanel* p = self.get()) p->RefItem();
        UIManager::Instance().HidePanel<UnlockPanel>();
        AdShow::AdAlert("恭喜成功获得新皮肤!", "Congratulations on successfully obtaining a new skin!");
    }));
}

void UnlockSkinShopPanel::Use(int id) {
    UnlockSkinItem* item = ShopRows::Row(skinItems, id, "UnlockSkinShopPanel: there is no skin row ");
    if (!item) return;
    // PutInUse gets both the flag prefix and the current-skin key; saving follows it, and the
    // redraw comes last so that the rows show the new choice.
    ShopRows::PutInUse(skinItems, item->id, SaveSkinName, SaveCurrentSkinName);
    Prefs::Save();
    RefItem();
}

void UnlockSkinShopPanel::RefItem() { ShopRows::Refresh(skinItems, SaveSkinName); }
