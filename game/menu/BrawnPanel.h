#pragma once
// The brawn offer: watch a rewarded video for 10 brawns. Opened by the hub's brawn
// button and by every attempt to start a level with no brawn left.
#include <functional>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class BrawnPanel : public BasePanel {
public:
    static constexpr int kRewardBrawns = 10;

    eng::Handle<eng::Button> noBtn;    // close
    eng::Handle<eng::Button> freeBtn;  // watch the video

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void GetBrawn();
    static void GrantBrawns();

    static void Reflect(eng::TypeBuilder<BrawnPanel>& t);
};
