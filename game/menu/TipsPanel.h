#pragma once
// The reward notice other panels fill in: a picture, a count or a name, and a button
// that runs the caller's action (if any) and closes the notice.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class TipsPanel : public BasePanel {
public:
    eng::Handle<eng::UIImage> image;
    eng::Handle<eng::Text> countText;
    eng::Handle<eng::Button> getBtn;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;  // [0] coins, [1] brawns
    std::function<void()> GetAction;

    void Init() override;
    void ShowPanel() override;

    // A count of coins (any type but 2) or brawns (type 2), and what the button does.
    void UpdateContext(int type, int count, std::function<void()> cellBack);
    // A named prize with its own picture; the button only closes.
    void UpdateContext(const std::string& name, std::shared_ptr<eng::Sprite> icon);
    std::shared_ptr<eng::Sprite> GetImg(int type) const;

    static void Reflect(eng::TypeBuilder<TipsPanel>& t);
};
