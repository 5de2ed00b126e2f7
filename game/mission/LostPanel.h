#pragma once
// The lose panel: opens 1.5 s after the mission failed, shows why, and offers replay and home.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class LostPanel : public BasePanel {
public:
    eng::Handle<eng::Button> restartBtn;
    eng::Handle<eng::Button> homeBtn;
    eng::Handle<eng::Text> reasonText;  // the HUD's failure reason, in the current language

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // The reason as the player reads it: the known reasons in Chinese when that is the
    // language, everything else as passed.
    static std::string ReasonForPlayer(const std::string& reason);

    static void Reflect(eng::TypeBuilder<LostPanel>& t);
};
