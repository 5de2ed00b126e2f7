#pragma once
// The first loading screen of the run; its bar ends by loading the menu scene.
#include "game/scenes/LoadPanel.h"

class StartPanel : public LoadingPanelBase {
public:
    void Init() override;
    void ShowPanel() override;

    static void Reflect(eng::TypeBuilder<StartPanel>& t) { t.Base<LoadingPanelBase>(); }

protected:
    void Completed() override;
};
