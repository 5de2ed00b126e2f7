#pragma once
// The menu hub: coin and brawn counters, the real-time brawn refill clock, the first-run
// defaults of the economy, and the buttons that open every meta-game panel. Other panels
// refresh the counters through GetPanel<MainPanel>()->ChangeCoins() / ChangeBrawn().
#include <chrono>
#include <optional>
#include <string>

#include "engine/platform/LocalClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class MainPanel : public BasePanel {
public:
    MainPanel() { SetPhases(eng::Phase::Update); }
    eng::Handle<eng::Text> coins;
    eng::Handle<eng::Text> brawns;
    eng::Handle<eng::Text> brawnsTime;
    eng::Handle<eng::Button> playOneBtn, playTwoBtn, privacyBtn, moveBtn, settingBtn, coinsBtn, brawnBtn, signBtn,
        shopBtn, turnBtn, packBtn, girdBtn, debugBtn;
    eng::Handle<eng::UIImage> bg;
    eng::Handle<eng::GameObject> signBadge;  // on the Daily button while a sign-in waits
    std::chrono::seconds timeSpan{0};
    float badgeCheckIn = 0.0f;  // real seconds to the next badge check (midnight may pass)
    std::string firstValueName = "FirstPoliceTestValue";

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // Escape / Back on the hub: the exit flow, as the settings' exit button starts it.
    bool Cancel() override;

    void ChangeCoins();
    void ChangeBrawn();
    // Shows the Daily button's badge when today's sign-in is waiting.
    void ShowSignBadge();
    // One step of the refill clock; runs every frame while the hub is active.
    void GetBrawn();

    // "m:s" of a span, components truncated toward zero (negative for a future stamp).
    static std::string ClockText(std::chrono::seconds span);

    static void Reflect(eng::TypeBuilder<MainPanel>& t);

protected:
    void Update() override;

private:
    // The refill stamp as last read, and the text it was read from.
    std::string stampText_;
    std::optional<eng::DateTime> stamp_;
    eng::DateTime stampReadAt_;
};
