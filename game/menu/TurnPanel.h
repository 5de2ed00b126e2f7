#pragma once
// The prize wheel: eight sectors, one spin for coins or five spins for a rewarded video.
// A spin always ends with sector dwId under the pointer, the wheel standing at
// 45 * (dwId - 1) degrees; sector 8 is on the wheel but never drawn.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/SpriteField.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class TurnPanel : public BasePanel {
public:
    eng::Handle<eng::GameObject> turnTable;
    eng::Handle<eng::Button> adDrawBtn;
    eng::Handle<eng::Button> coinDrawBtn;
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Text> price;
    int drawPrice = 500;
    // The labels drawn on the wheel, index dwId - 1; filled from the prize table.
    std::vector<eng::Handle<eng::Text>> sectorTexts;
    std::vector<eng::Handle<eng::UIImage>> sectorIcons;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;  // [0] coins, [1] brawns

    // Spin state (not set by templates).
    eng::Sequence sequence;
    int dwId = 0;
    bool Drawflag = false;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void PlayTurn();    // one spin for drawPrice coins
    void AdPlayTurn();  // five spins for a video
    void PlayDraw();
    eng::Routine PlayFiveDraw();
    void OnTurnUpdate();
    void OnTurnFinished();
    void ClearTween();
    static int GetDwId();

    // Degrees the wheel turns (negative direction) from z0 for `turns` extra turns to
    // land on sector dwId; the wheel then stands at z0 - angle.
    static float TurnAngle(float z0, int turns, int dwId);

    static void Reflect(eng::TypeBuilder<TurnPanel>& t);

private:
    void SetButtonsInteractable(bool on);
    void FillSectors();
};
