#pragma once
// The character carousel of the selection scene: one model and one stat card per
// police character, stepped left and right, with buy (from the carousels' own coin pool,
// "totalCoins") and play. Ownership is "Character" + index, shared with the outfit shop
// and the gift pack, so a character bought there shows its play button here.
#include <string>
#include <vector>

#include "game/menu/SelectionCarousel.h"

class RobotSelection : public SelectionCarousel {
public:
    std::vector<eng::Handle<eng::GameObject>> Characters;
    std::vector<int> CharactersPrices;  // in "totalCoins"

    eng::Handle<eng::Button> adBuyPolicyBtn;  // bound to AdBuyPolicy in Start

    void NextRobot() { StepNext(); }
    void PrevRobot() { StepPrev(); }
    void AdBuyPolicy() { VideoBuy(); }

    // "Character" followed by the index: the owned flag of a character.
    static std::string OwnedKey(int index) { return "Character" + std::to_string(index); }

    static void Reflect(eng::TypeBuilder<RobotSelection>& t);

protected:
    std::vector<eng::Handle<eng::GameObject>>& Models() override { return Characters; }
    const std::vector<int>& Prices() const override { return CharactersPrices; }
    int& Selected() const override;
    std::string KeyOf(int index) const override { return OwnedKey(index); }
    const Texts& Wording() const override;
    const eng::Handle<eng::Button>& VideoBuyButton() const override { return adBuyPolicyBtn; }
    void SeedOwnedFlags() override;
    void StepAd() override;
    void ShowStepped() override;
    void AfterNext() override;

private:
    int fire = 0;    // not used
    int random = 0;  // not used
};
