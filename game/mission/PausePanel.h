#pragma once
// The pause panel of the HUD strip: the mission freezes while it is open.
#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class PausePanel : public BasePanel {
public:
    eng::Handle<eng::Button> restartBtn;
    eng::Handle<eng::Button> homeBtn;
    eng::Handle<eng::Button> resumeBtn;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // The back key resumes.
    eng::Button* CloseButton() const override { return resumeBtn.get(); }

    static void Reflect(eng::TypeBuilder<PausePanel>& t);
};
