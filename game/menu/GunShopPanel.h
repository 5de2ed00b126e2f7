#pragma once
// The weapon shop: one weapon at a time with five stat bars and a price, bought with
// coins. The weapon on show is the one the menu scene's carousel (GunSelection on
// "Canvas") stored under "WeaponSelect"; the arrows step that carousel. Ownership is one
// int per weapon under "PoliceShootGun" + id; weapon 0 is always owned.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BasePanel.h"

class GunSelection;
struct WeaponInfo;

// One weapon of the shop, on its display object. Everything but `state` is data.
class GunsItem : public eng::Component {
public:
    int id = 0;  // equals the position in gunsItems and the carousel's index
    std::string name;
    std::string nameCh;
    int price = 0;
    int state = 0;  // 1 owned, anything else not owned (as last read)
    float Damage = 0, Accuracy = 0, FireRate = 0, Portablity = 0, Bullets = 0;

    static void Reflect(eng::TypeBuilder<GunsItem>& t);
};

class GunShopPanel : public BasePanel {
public:
    std::vector<eng::Handle<GunsItem>> gunsItems;
    eng::Handle<eng::Button> buyBtn;
    eng::Handle<eng::Text> GunName;
    eng::Handle<eng::Text> GunPrice;
    eng::Handle<eng::UIImage> damageBar, accuracyBar, fireRateBar, portablityBar, bulletsBar;
    eng::Handle<eng::Text> coins;
    eng::Handle<eng::Button> coinsBtn, closeBtn, NextBtn, rightBtn, leftBtn;
    // Where the weapons' display objects are built when the template lists none,
    // from the list file below.
    eng::Handle<eng::RectTransform> gunHolder;
    std::string weaponList = "weapons.json";

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    void GetGun(int id);
    void Refresh();
    void BuyGun(int id);
    void ChangeCoins();
    void NextWeapon();
    void PreWeapon();
    // Fills the bar from empty in steps of 0.01 every 0.01 s of game time.
    eng::Routine SetFiller(eng::Handle<eng::UIImage> img, float amount);

    // Steps a fill takes to reach `amount`: the first multiple of 0.01 at or past it.
    static int FillSteps(float amount);
    static std::string OwnedKey(int id) { return "PoliceShootGun" + std::to_string(id); }
    int selectedGun() const { return selectGunId; }

    static void Reflect(eng::TypeBuilder<GunShopPanel>& t);

protected:
    void Awake() override;

private:
    void BuildItems(const std::vector<WeaponInfo>& list);
    void StartFill(const char* name, const eng::Handle<eng::UIImage>& bar, float amount);
    bool ValidId(int id) const;

    int Gunindex = 0;
    std::string saveGunName = "PoliceShootGun";
    int selectGunId = 0;
    eng::Handle<GunSelection> gunSelection;
};
