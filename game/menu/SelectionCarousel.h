#pragma once
// What the weapon and the character carousels share: one model and one stat card per
// entry, stepped left and right with wrap-around, buy from the carousels' own coin pool
// ("totalCoins"), buy for a video, and play. Each carousel supplies its list, prices,
// owned-flag key, the shared selection index it writes and its texts through the hooks.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class SelectionCarousel : public eng::Component {
public:
    SelectionCarousel() { SetPhases(eng::Phase::Update); }
    std::vector<eng::Handle<eng::GameObject>> properties;  // same order as the models
    eng::Handle<eng::Component> cameraAnim;                // the camera's Animation; the code never plays it
    eng::Handle<eng::GameObject> playButton, buyButton;
    eng::Handle<eng::Text> totalCashText, priceText;
    eng::Handle<eng::GameObject> adBuyPanel;  // the offer to buy the entry on show for a video

    // The layout's buttons; each is bound to the operation of the same name in Start.
    eng::Handle<eng::Button> nextBtn, prevBtn, buyBtn, playBtn, adBuyPanelBtn;

    void Play();
    void PlayAdBuyPanel();
    void Buy();

    int Counter() const { return counter; }

    static void Reflect(eng::TypeBuilder<SelectionCarousel>& t);

protected:
    // The texts that name the carousel's kind of entry.
    struct Texts {
        const char* videoCommand;       // the host's reward name for the video offer
        const char* videoFailZh;
        const char* videoFailEn;
        const char* videoOkZh;
        const char* videoOkEn;
        const char* noPriceLine;        // logged with the index appended
    };

    void Start() override;
    void Update() override;

    virtual std::vector<eng::Handle<eng::GameObject>>& Models() = 0;
    virtual const std::vector<int>& Prices() const = 0;
    virtual int& Selected() const = 0;                      // the shared index the game reads
    virtual std::string KeyOf(int index) const = 0;         // the entry's owned flag
    virtual const Texts& Wording() const = 0;
    virtual const eng::Handle<eng::Button>& VideoBuyButton() const = 0;
    virtual void SeedOwnedFlags() = 0;                      // first start: owned flags when absent
    virtual void StepAd() = 0;                              // the advert call each step makes
    virtual void ShowStepped() = 0;                         // what a step shows of the new entry
    virtual void AfterNext() {}                             // a forward step's extra, after it lands

    void StepNext();
    void StepPrev();
    void VideoBuy();
    void Show(const std::vector<eng::Handle<eng::GameObject>>& list, int index);

    int counter = 0;

private:
    void HideAll();
    void StepTo(int index);
    void ShowOwnedButtons();
};
