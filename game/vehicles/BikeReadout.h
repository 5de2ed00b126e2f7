#pragma once
// BikeReadout: the motorbike HUD's speed (km/h) and gear, from the bike being ridden.
// Texts are rewritten only when the whole number shown changes.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class BikeReadout : public eng::Component {
public:
    eng::Handle<eng::Text> speedText;
    eng::Handle<eng::Text> gearText;

    BikeReadout() { SetPhases(eng::Phase::Update); }

    static void Reflect(eng::TypeBuilder<BikeReadout>& t);

protected:
    void Update() override;

private:
    int shownSpeed_ = -1, shownGear_ = -1;
};
