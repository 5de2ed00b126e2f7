/*
 * Supplies the character side of the shared carousel through its virtual hooks: where the
 * selection is stored, the messages, the first-run ownership, the ad call and what a step shows.
 */
#include "game/scenes/RobotSelection.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/state/Constants.h"

void RobotSelection::Reflect(eng::TypeBuilder<RobotSelection>& t) {
    t.Base<SelectionCarousel>()
        .Field("Characters", &RobotSelection::Characters)
        .Field("CharactersPrices", &RobotSelection::CharactersPrices)
        .Field("adBuyPolicyBtn", &RobotSelection::adBuyPolicyBtn);
}

// Returns a reference, so a write through it changes the shared selection itself.
int& RobotSelection::Selected() const { return Constants::selectedCharacter; }

const SelectionCarousel::Texts& RobotSelection::Wording() const {
    // Built once on the first call; being static, it outlives the returned reference.
    static const Texts texts{"buyPolicy",
                             "获得角色失败!",
                             "Failed to obtain role!",
                             "恭喜!购买角色成功!",
                             "congratulations! Successfully purchased role!",
                             "RobotSelection: no price for character "};
    return texts;
}

void RobotSelection::SeedOwnedFlags() {
    // The presence of this key marks a seeded store, so later starts keep coins and ownership.
    if (eng::Prefs::HasKey(Constants::Character0)) return;
    eng::Prefs::SetInt(Constants::totalCoins, 0);
    eng::Log::Line("RobotSelection: first start, totalCoins 0, Character0 owned");
    eng::Prefs::SetInt(Constants::Character0, 1);
    eng::Prefs::SetInt(Constants::Character1, 0);
    eng::Prefs::SetInt(Constants::Character2, 0);
}

void RobotSelection::StepAd() { AdShow::AdCom(); }

// A stepped-to character shows its model and its stat card.
void RobotSelection::ShowStepped() {
    // Model and card use the same index, so both lists must be in the same order.
    Show(Characters, counter);
    Show(properties, counter);
}

// For counter 2 this logs "Character2".
void RobotSelection::AfterNext() { eng::Log::Line(OwnedKey(counter)); }
