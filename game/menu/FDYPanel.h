#pragma once
// The lucky bag rain: after an intro page, lucky-bag buttons fall down the screen for 20
// seconds; every tapped one counts, and enough taps ask for a rewarded video whose end
// pays one random prize. The game's time stands still while it is open.
#include <functional>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

// The rain itself, on the rain page: starts when the page is shown.
class RainAnime : public eng::Component {
public:
    std::vector<eng::Handle<eng::Transform>> downPostions;    // spawn points, used in turn
    std::vector<eng::Handle<eng::Transform>> italicPostions;  // spawn points of the slanted mode
    eng::Handle<eng::Text> timeText;
    float minDownSpeed = 1.0f;  // shortest fall, seconds
    float maxDownSpeed = 4.0f;  // longest fall, seconds
    float createSpeed = 0.4f;   // seconds between spawns (real time)

    // Rain state (not set by templates).
    int time = 20;
    int index = 0;
    eng::Vector3 DownLine{};
    float DidLine = 1400;
    bool DownType = false;  // the slanted mode; never switched on
    std::vector<eng::Handle<eng::GameObject>> buttons;

    // Makes one falling button from "UI/Btn/FDBtn" under the canvas; null when it cannot.
    eng::GameObject* InitBtn();
    void DieBtn(eng::GameObject* obj);
    void ClearBtn();
    // Ends the rain early (the panel is closing): no more spawns, no end-of-rain steps.
    void Stop();

    static void Reflect(eng::TypeBuilder<RainAnime>& t);

protected:
    void Start() override;

private:
    eng::Routine Rain();
    eng::Routine Countdown();
    bool stopped_ = false;
};

class FDYPanel : public BasePanel {
public:
    eng::Handle<RainAnime> rainAnime;
    eng::Handle<eng::GameObject> fdItem;  // the intro prize; child 0 is animated
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Button> openBtn;
    eng::Handle<eng::Button> formBtn;
    eng::Handle<eng::GameObject> OpenForm;  // intro page
    eng::Handle<eng::GameObject> FDYForm;   // rain page (inactive in the template)

    // Game state of this opening (not set by templates).
    int btnNum = 0;
    int btnMax = 5;
    int closeBtnTime = 5;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void OnBtnClick();
    void onDele();
    static void GetReward();

    eng::Routine ShowItem();
    eng::Routine showBtns();

    static void Reflect(eng::TypeBuilder<FDYPanel>& t);

private:
    void StartRain();
};
