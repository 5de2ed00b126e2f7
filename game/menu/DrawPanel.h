#pragma once
// The weighted board: eight boxes around which a highlight runs before it stops on a box
// picked with fixed weights. Draws come from a persisted balance that a rewarded video
// raises by five; the balance is spent when a run starts, the prize paid when it ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

// The board itself (a component of the panel's content).
class goLuckyDraw : public eng::Component {
public:
    eng::Handle<eng::UIImage> transparentBox;       // the running highlight
    std::vector<eng::Handle<eng::Transform>> boxList;  // the eight boxes, in running order
    eng::Handle<eng::Transform> chooseBox;
    bool isRotate = false;
    int index = 0;
    int num = 0;
    std::string drawCountPPName = "CaravanLotteryDrawCount";
    std::vector<int> AA;

    void StartLuckyDraw();
    // r drawn from 1 to total; the first index whose running sum of weights exceeds r,
    // else 0 (r equal to the full sum). No weights: any of the eight boxes.
    static int RandomNum(const std::vector<int>& rate, int total);
    static int PickByWeight(const std::vector<int>& rate, int r);
    eng::Routine Move(int pick);

    static void Reflect(eng::TypeBuilder<goLuckyDraw>& t);

protected:
    void Start() override;
    void OnDisable() override;

private:
    eng::Routine Step(int box);
    void Finish(int pick);
    int running_ = -1;  // the pick of the run in progress
};

class DrawPanel : public BasePanel {
public:
    static constexpr const char* kDrawCountKey = "CaravanLotteryDrawCount";

    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Button> drawBtn;
    eng::Handle<eng::Button> getCountBtn;
    eng::Handle<::goLuckyDraw> goLuckyDraw;
    eng::Handle<eng::Text> numTxt;
    std::vector<std::shared_ptr<eng::Sprite>> itemSprite;  // the four item pictures
    // The board's box faces, filled from the prize table.
    std::vector<eng::Handle<eng::UIImage>> boxIcons;
    std::vector<eng::Handle<eng::Text>> boxTexts;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;  // [0] coins, [1] brawns
    std::string drawCountPPName = kDrawCountKey;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void InitDrawCount();
    int GetDrawCount() const;
    void AddDrawCount();
    void GetRewardDraw(int id);

    static void Reflect(eng::TypeBuilder<DrawPanel>& t);

private:
    void FillBoxes();
};
