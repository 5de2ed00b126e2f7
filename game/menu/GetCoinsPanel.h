#pragma once
// The coin offer: watch a rewarded video for 2000 coins. Opened by every "coins" button
// and by every purchase that finds too few coins.
#include <functional>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class GetCoinsPanel : public BasePanel {
public:
    static constexpr int kRewardCoins = 2000;

    eng::Handle<eng::Button> noBtn;    // close
    eng::Handle<eng::Button> freeBtn;  // watch the video

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Requests the video; the coins are granted only when it was watched to the end.
    void GetCoins();
    // The grant itself; needs no panel, so a late answer still pays.
    static void GrantCoins();

    static void Reflect(eng::TypeBuilder<GetCoinsPanel>& t);
};
