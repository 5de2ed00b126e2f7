#pragma once
// Settings: the sound switch, exit, logout and the support e-mail line. Of each switch
// pair the visible button is always the one whose press changes the setting.
#include <functional>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class ChannelObj;

class SettingPanel : public BasePanel {
public:
    eng::Handle<eng::Button> closeBtn, musicOpenBtn, musicCloseBtn, soundOpenBtn, soundCloseBtn, exitBtn, logoutBtn;
    eng::Handle<eng::Text> email;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Shows the button of each pair that would change its setting.
    void SwitchVisibility();
    // The channel decides whether logout and the e-mail line are offered.
    void ApplyChannel(const ChannelObj& channel);

    static void Reflect(eng::TypeBuilder<SettingPanel>& t);
};
