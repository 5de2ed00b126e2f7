#pragma once
// The exit confirmation. Whether it shows at all is the channel's call: without the
// channel's own exit dialogue ("showExit" false) the game quits at once.
#include <functional>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class ExitPanel : public BasePanel {
public:
    eng::Handle<eng::Button> noBtn, yesBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Closes the confirmation and hands the exit to the host.
    static void ExitGame();

    static void Reflect(eng::TypeBuilder<ExitPanel>& t);
};
