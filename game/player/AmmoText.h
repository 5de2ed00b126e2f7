#pragma once
// AmmoText: the ammunition read-out of the HUD (a text and its shadow each carry one).
// The weapon in hand writes the counts every frame; the text is rebuilt only when they
// change: "magazine / reserve" for a weapon with magazines, the bare count otherwise
// (grenades, a weapon that fires from its reserve).
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

class AmmoText : public eng::Component {
public:
    AmmoText() { SetPhases(eng::Phase::LateUpdate); }

    int ammoGui = 0;    // cartridges in the magazine
    int ammoGui2 = 0;   // reserve cartridges
    bool showMags = true;
    eng::Handle<eng::Text> label;  // none: this object's text

    // What the read-out shows for these counts.
    static void Format(int magazine, int reserve, bool showMags, std::string& out);

    static void Reflect(eng::TypeBuilder<AmmoText>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int shownGui_ = -1, shownGui2_ = -1;
    bool shownMags_ = false;
    bool shown_ = false;
};
