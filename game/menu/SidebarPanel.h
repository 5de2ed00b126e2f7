#pragma once
// The side-card offer of the host. Nothing in the game opens it; a template binding may.
#include <functional>

#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class SidebarPanel : public BasePanel {
public:
    eng::Handle<eng::Button> okBtm, closeBtn;

    void Init() override;
    void ShowPanel() override;

    static void Reflect(eng::TypeBuilder<SidebarPanel>& t);
};
