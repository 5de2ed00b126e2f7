#pragma once
// The nine-grid ("nine palaces"): nine covered boxes, each paying its fixed prize once in
// the life of the installation. Two free draws per opening while at most one box was
// opened before; every other draw costs a rewarded video.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

// One cover of the grid.
class GirdItem : public eng::Component {
public:
    int id = 0;
    int state = 0;  // 0 covered, 1 opened
    eng::Handle<eng::GameObject> box;

    void InitItem();
    void UpdateState(int newState);

    static void Reflect(eng::TypeBuilder<GirdItem>& t);
};

// One prize picture under a cover.
class GirdImg : public eng::Component {
public:
    int id = 0;
    int type = 1;   // 1 coins, 2 brawns
    int state = 0;  // 1 opened
    eng::Handle<eng::UIImage> reward;
    eng::Handle<eng::Text> countText;  // the amount under the picture (filled from the prize table)

    void InitItem();
    void ShowImg();

    static void Reflect(eng::TypeBuilder<GirdImg>& t);
};

class GirdPanel : public BasePanel {
public:
    static constexpr int kCells = 9;

    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Button> openBtn;
    eng::Handle<eng::Button> freeBtn;
    std::vector<eng::Handle<GirdItem>> Items;
    std::vector<eng::Handle<GirdImg>> imgs;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;  // [0] coins, [1] brawns

    // Draw state of this opening (not set by templates).
    std::vector<int> dwIds{0, 1, 2, 3, 4, 5, 6, 7, 8};
    int drawCount = 0;
    int drawLimitCount = 2;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void DrawBox();    // free draw
    void AdDrawBox();  // draw for a video
    void OnDraw(int dwId);
    static int GetDrawType(int dwId);
    std::shared_ptr<eng::Sprite> GetImg(int type) const;

    // The preference key of a cell, and whether the cell was opened and paid.
    static std::string BoxKey(int dwId);
    static bool IsOpened(int dwId);
    // Pays cell dwId, marks it opened and announces it; needs no panel.
    static void PayCell(int dwId);

    static void Reflect(eng::TypeBuilder<GirdPanel>& t);

private:
    // Step 3 of a draw: a random cell left, paid, uncovered and shown.
    void DrawOne();
};
