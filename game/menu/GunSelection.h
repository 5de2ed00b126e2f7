#pragma once
// The weapon carousel: one model and one stat card per weapon, stepped left and right.
// It lives on the menu scene's "Canvas" object, where the weapon shop steps it and reads
// the index it stores under "WeaponSelect"; the selection scene has its own copy with a
// price, a buy button and a video offer paid from the carousels' own coin pool
// ("totalCoins"), not from the economy store.
#include <string>
#include <vector>

#include "game/menu/SelectionCarousel.h"

class GunSelection : public SelectionCarousel {
public:
    std::vector<eng::Handle<eng::GameObject>> Weapons;
    std::vector<int> WeaponsPrices;  // in "totalCoins"

    eng::Handle<eng::Button> adBuyGunBtn;  // bound to AdBuyGun in Start

    void NextWeapon() { StepNext(); }
    void PrevWeapon() { StepPrev(); }
    void AdBuyGun() { VideoBuy(); }

    // "weapon" followed by the index: the owned flag of a weapon bought here.
    static std::string OwnedKey(int index) { return "weapon" + std::to_string(index); }

    static void Reflect(eng::TypeBuilder<GunSelection>& t);

protected:
    std::vector<eng::Handle<eng::GameObject>>& Models() override { return Weapons; }
    const std::vector<int>& Prices() const override { return WeaponsPrices; }
    int& Selected() const override;
    std::string KeyOf(int index) const override { return OwnedKey(index); }
    const Texts& Wording() const override;
    const eng::Handle<eng::Button>& VideoBuyButton() const override { return adBuyGunBtn; }
    void SeedOwnedFlags() override;
    void StepAd() override;
    void ShowStepped() override;

private:
    int random = 0;  // not used
};
