#pragma once
// A third skin set whose skins are unlocked by watching a rewarded video instead of
// paying coins. A row's unlock button remembers the row and opens the unlock offer; the
// layout's video button then asks for the video.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

// A row: state 1 shows the unlocked mark, anything else the unlock button.
class UnlockSkinItem : public eng::Component {
public:
    int id = 0;
    int state = 0;
    eng::Handle<eng::Button> unlockBtn;
    eng::Handle<eng::Button> unlockedBtn;  // the unlocked mark

    void UpdateState(int newState);

    static void Reflect(eng::TypeBuilder<UnlockSkinItem>& t);

protected:
    void Start() override;
};

class UnlockSkinShopPanel : public BasePanel {
public:
    eng::Handle<eng::Button> CloseBtn;
    std::vector<eng::Handle<UnlockSkinItem>> skinItems;
    int tempId = 0;  // the row waiting for its video
    // The layout's button that asks for the video (UnLockSkin).
    eng::Handle<eng::Button> unLockSkinBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void UnLock(int id);
    void UnLockSkin();
    void Use(int id);
    void RefItem();

    static void Reflect(eng::TypeBuilder<UnlockSkinShopPanel>& t);

private:
    std::string SaveSkinName = "MistralItemSkin";
    std::string SaveCurrentSkinName = "CurrentMistralSkinNum";
};
