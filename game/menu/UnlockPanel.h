#pragma once
// The level-unlock offer: watch a rewarded video to unlock the next level. Exactly one
// more level opens, whichever locked level was clicked.
#include <functional>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class UnlockPanel : public BasePanel {
public:
    eng::Handle<eng::Button> unLockBtn;  // watch the video
    eng::Handle<eng::Button> closeBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void UnLockLevel();
    static void GrantLevel();

    static void Reflect(eng::TypeBuilder<UnlockPanel>& t);
};
