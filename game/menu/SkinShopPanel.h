#pragma once
// A coin shop for a second skin set, with keys of its own. Its rows are the outfit
// shop's skin rows, and those always act on ShopPanel; Buy and Use here serve the set's
// own bookkeeping.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/ShopPanel.h"
#include "game/ui/BasePanel.h"

class SkinShopPanel : public BasePanel {
public:
    eng::Handle<eng::Text> coins;
    eng::Handle<eng::Button> CloseBtn;
    eng::Handle<eng::Button> GetCoinsBtn;
    std::vector<eng::Handle<SkinItem>> skinItems;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void ChangeCoins();
    void Buy(int id);
    void Use(int id);
    void RefItem();

    static void Reflect(eng::TypeBuilder<SkinShopPanel>& t);

private:
    std::string SaveSkinName = "TundraItemSkin";
    std::string SaveCurrentSkinName = "CurrentTundraSkinNum";
};
