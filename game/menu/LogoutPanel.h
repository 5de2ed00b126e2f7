#pragma once
// The logout confirmation; the logout itself belongs to the host.
#include <functional>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class LogoutPanel : public BasePanel {
public:
    eng::Handle<eng::Button> noBtn, yesBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    static void LogoutGame();

    static void Reflect(eng::TypeBuilder<LogoutPanel>& t);
};
