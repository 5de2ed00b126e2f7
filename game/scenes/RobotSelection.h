#pragma once
// The character carousel of the selection scene: one model and one stat card per
// police character, stepped left and right, with buy (from the carousels' own coin pool,
// "totalCoins") and play. Ownership is "Character" + index, shared with the outfit shop
// and the gift pack, so a character bought there shows its play button here.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class RobotSelection : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> Characters;
    std::vector<int> CharactersPrices;  // in "totalCoins"
    eng::Handle<eng::Component> cameraAnim;  // the camera's Animation; the code never plays it
    eng::Handle<eng::GameObject> playButton, buyButton;
    eng::Handle<eng::Text> totalCashText, priceText;
    std::vector<eng::Handle<eng::GameObject>> properties;  // same order as Characters
    eng::Handle<eng::GameObject> adBuyPanel;  // the offer to buy the character for a video

    // The layout's buttons; each is bound to the operation of the same name in Start.
    eng::Handle<eng::Button> nextBtn, prevBtn, buyBtn, playBtn, adBuyPanelBtn, adBuyPolicyBtn;

    void NextRobot();
    void PrevRobot();
    void Play();
    void PlayAdBuyPanel();
    void AdBuyPolicy();
    void Buy();

    int Counter() const { return counter; }
    // "Character" followed by the index: the owned flag of a character.
    static std::string OwnedKey(int index) { return "Character" + std::to_string(index); }

    static void Reflect(eng::TypeBuilder<RobotSelection>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void HideAll();
    void StepTo(int index);

    int counter = 0;
    int fire = 0;    // not used
    int random = 0;  // not used
};
