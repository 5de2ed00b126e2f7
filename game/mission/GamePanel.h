#pragma once
// The mission screen's permanent strip: the pause and settings buttons.
#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class GamePanel : public BasePanel {
public:
    eng::Handle<eng::Button> pauseBtn;
    eng::Handle<eng::Button> settingBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // The mission keeps its own keys (Escape pauses, Space jumps).
    bool TakesMenuKeys() const override { return false; }

    static void Reflect(eng::TypeBuilder<GamePanel>& t);
};
