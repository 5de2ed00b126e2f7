#pragma once
// The mission screen's permanent strip. Until the mission HUD exists this stand-in
// offers the two ways out of a mission: home to the menu and a restart.
#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class GamePanel : public BasePanel {
public:
    eng::Handle<eng::Button> homeBtn;
    eng::Handle<eng::Button> restartBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // The mission keeps its own keys (Escape pauses, Space jumps).
    bool TakesMenuKeys() const override { return false; }

    static void Reflect(eng::TypeBuilder<GamePanel>& t);
};
