#pragma once
// Level select: level buttons over pages, the first Levels of them unlocked; choosing a
// level spends a brawn, records it for the mission and loads the loading scene.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class LevelPanel : public BasePanel {
public:
    std::vector<eng::Handle<eng::GameObject>> levelButtons;  // child 1 of each: lock mark
    std::vector<eng::Handle<eng::GameObject>> pages;
    std::vector<eng::Handle<eng::Button>> lockBtns;  // the lock marks' buttons, filled by Init (scripts tap them)
    eng::Handle<eng::Button> CloseBtn, PrevBtn, NextBtn;
    eng::Handle<eng::Text> pageText;  // "1 / 2": which page is open
    int pageIndex = 0;

    void Init() override;
    void HidePanel(std::function<void()> cellBack) override;

    void LockLevels();
    void SetUnLockingStatus();
    void GetClickLevelID(int levelID);  // 1-based
    void UnLocked();
    void PagePrev();
    void PageNext();

    static void Reflect(eng::TypeBuilder<LevelPanel>& t);

private:
    void ShowPage();
    void ShowPageNumber();
};
