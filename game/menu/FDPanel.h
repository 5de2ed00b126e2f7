#pragma once
// The random props game: one of four animated prizes and a bar the player fills by quick
// taps against a drain of one tap per second. A full bar asks for a rewarded video, and
// a watched video pays one random prize. The game's time stands still while it is open.
#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class FDPanel : public BasePanel {
public:
    std::vector<eng::Handle<eng::GameObject>> FdTypeObj;  // the four presentations; child 0 is animated
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Button> openBtn;
    eng::Handle<eng::Text> fdBtnText;
    eng::Handle<eng::Text> fdContext;
    eng::Handle<eng::Slider> fdSlider;

    // Game state of this opening (not set by templates).
    float btnNum = 0;
    int btnMax = 5;
    int closeBtnTime = 5;
    int fdIndex = 0;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void onBtn();
    void onDele();
    // Draws and pays one lucky-bag prize; needs no panel (the video may answer late).
    static void GetReward();

    eng::Routine ShowItem(int index);
    eng::Routine showBtns();
    eng::Routine ReduceProgress();

    static void Reflect(eng::TypeBuilder<FDPanel>& t);

private:
    void SetBar(float value);
    bool requested_ = false;
};

// The pop-in and endless wobble of a lucky-bag prize, in real time (shared with the rain).
void PlayLuckyPrizeTweens(eng::Transform* prize);
// Shows a prize object and pops its first child in after 0.1 s of real time.
eng::Routine RevealLuckyPrize(eng::Handle<eng::GameObject> item);
// Shows the close button at scale 0 and pops it in after `delay` seconds of real time.
eng::Routine PopInLuckyClose(eng::Handle<eng::Button> closeBtn, float delay, float fadeTime);
// Draws one of the six lucky-bag prizes (uniformly) and pays it.
struct LotteryPrize;
const LotteryPrize& DrawLuckyBagPrize();
// Shows the prize on the tips panel, whose button refreshes the hub's counters.
void AnnounceLuckyBagPrize(const LotteryPrize& prize);
