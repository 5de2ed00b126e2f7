#pragma once
// The weapon carousel: one model and one stat card per weapon, stepped left and right.
// It lives on the menu scene's "Canvas" object, where the weapon shop steps it and reads
// the index it stores under "WeaponSelect"; the selection scene has its own copy with a
// price, a buy button and a video offer paid from the carousels' own coin pool
// ("totalCoins"), not from the economy store.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class GunSelection : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> Weapons;
    std::vector<eng::Handle<eng::GameObject>> properties;  // same order as Weapons
    std::vector<int> WeaponsPrices;                        // in "totalCoins"
    eng::Handle<eng::Component> cameraAnim;                // the camera's Animation; the code never plays it
    eng::Handle<eng::GameObject> playButton, buyButton;
    eng::Handle<eng::Text> totalCashText, priceText;
    eng::Handle<eng::GameObject> adBuyPanel;  // the offer to buy the weapon for a video

    // The layout's buttons; each is bound to the operation of the same name in Start.
    eng::Handle<eng::Button> nextBtn, prevBtn, buyBtn, playBtn, adBuyPanelBtn, adBuyGunBtn;

    void NextWeapon();
    void PrevWeapon();
    void Play();
    void PlayAdBuyPanel();
    void AdBuyGun();
    void Buy();

    int Counter() const { return counter; }
    // "weapon" followed by the index: the owned flag of a weapon bought here.
    static std::string OwnedKey(int index) { return "weapon" + std::to_string(index); }

    static void Reflect(eng::TypeBuilder<GunSelection>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void HideAll();
    void Show(const std::vector<eng::Handle<eng::GameObject>>& list, int index);
    void StepTo(int index);
    void ShowOwnedButtons();

    int counter = 0;
    int random = 0;  // not used
};
