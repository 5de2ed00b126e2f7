#pragma once
// The outfit shop: the player's skins (role tab) and wearable items (wear tab), bought
// with coins and put on one at a time. Every row keeps a three-valued ownership state in
// the preference store under a prefix + its id: 0 not owned, 1 owned, 2 in use.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

// One shop row: a price group, a buy button, a use button and the in-use mark, of which
// the ownership state shows either the first two or one of the last two.
class ShopItem : public eng::Component {
public:
    int id = 0;  // equals the row's position in its panel's list
    int price = 0;
    int state = 0;  // last state shown
    eng::Handle<eng::GameObject> priceObj;
    eng::Handle<eng::Text> priceText;
    eng::Handle<eng::Button> buyBtn;
    eng::Handle<eng::Button> UseBtn;
    eng::Handle<eng::Button> UsedBtn;  // a mark: nothing is bound to it

    void UpdateState(int newState);

    static void Reflect(eng::TypeBuilder<ShopItem>& t);

protected:
    // Clicks go to whatever the callbacks find at click time, so a row never holds a
    // panel that may be gone.
    void Bind(std::function<void(int)> buy, std::function<void(int)> use);
};

// A skin row. Its buttons always act on ShopPanel, whichever panel the row sits in.
class SkinItem : public ShopItem {
public:
    static void Reflect(eng::TypeBuilder<SkinItem>& t) { t.Base<ShopItem>(); }

protected:
    void Start() override;
};

// A wear row: the price is shown without the "X" of the skin rows.
class WearItem : public ShopItem {
public:
    static void Reflect(eng::TypeBuilder<WearItem>& t) { t.Base<ShopItem>(); }

protected:
    void Start() override;
};

class ShopPanel : public BasePanel {
public:
    eng::Handle<eng::Text> coins;
    eng::Handle<eng::Button> nextBtn;
    eng::Handle<eng::Button> CloseBtn;
    eng::Handle<eng::Button> RoleBtn;
    eng::Handle<eng::Button> WearBtn;
    eng::Handle<eng::Button> GetCoinsBtn;
    eng::Handle<eng::GameObject> RoleForm;
    eng::Handle<eng::GameObject> WearForm;
    std::vector<eng::Handle<SkinItem>> skinItems;
    std::vector<eng::Handle<WearItem>> wearItems;

    // The rows' buttons gathered by Init, so scripts can tap "ShopPanel.skinUseBtns.2".
    std::vector<eng::Handle<eng::Button>> skinBuyBtns, skinUseBtns, skinUsedBtns;
    std::vector<eng::Handle<eng::Button>> wearBuyBtns, wearUseBtns, wearUsedBtns;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void ChangeCoins();
    void ChangeBrawn() {}
    void ChangeRoleForm();
    void ChangeWearForm();

    void Buy(int id);
    void Use(int id);
    void BuyWear(int id);
    void UseWear(int id);
    void RefItem();
    void RefWearItem();

    static void Reflect(eng::TypeBuilder<ShopPanel>& t);

private:
    std::string SaveSkinName = "PoliceItemSkin";
    std::string SaveWearName = "PoliceItemWear";

    void ShowTab(bool role);
};
