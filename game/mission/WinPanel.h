#pragma once
// The win panel: opens 1.5 s after the last target is cleared, unlocks the next level when
// the one just won was the highest unlocked, and offers next level, replay and home.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class WinPanel : public BasePanel {
public:
    eng::Handle<eng::Button> nextBtn;
    eng::Handle<eng::Button> restartBtn;
    eng::Handle<eng::Button> homeBtn;
    eng::Handle<eng::Text> levelText;  // "Level N" of the mission just won

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    static void Reflect(eng::TypeBuilder<WinPanel>& t);
};
