/*
 * Supplies the weapon side of SelectionCarousel: the selected index, the texts, the first owned
 * flags, the ad call and the display after a step. A step stores its index under "WeaponSelect",
 * which GunShopPanel reads right after stepping.
 */
#include "game/menu/GunSelection.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/bridge/AdShow.h"
#include "game/state/Constants.h"

void GunSelection::Reflect(eng::TypeBuilder<GunSelection>& t) {
    t.Base<SelectionCarousel>()
        .Field("Weapons", &GunSelection::Weapons)
        .Field("WeaponsPrices", &GunSelection::WeaponsPrices)
        .Field("adBuyGunBtn", &GunSelection::adBuyGunBtn);
}

int& GunSelection::Selected() const { return Constants::selectedWeapon; }

const SelectionCarousel::Texts& GunSelection::Wording() const {
    // Static, because the caller receives a reference that must outlive this call.
    static const Texts texts{"buyGun",
                             "获得武器失败!",
                             "Failed to obtain weapon!",
                             "恭喜!购买武器成功!",
                             "congratulations! Successfully purchased weapons!",
                             "GunSelection: no price for weapon "};
    return texts;
}

void GunSelection::SeedOwnedFlags() {
    // The presence of weapon0's key marks the flags as seeded. Without this check a later call
    // would set weapon1 and weapon2 back to 0 and lose purchases.
    if (eng::Prefs::HasKey(Constants::weapon0)) return;
    eng::Prefs::SetInt(Constants::weapon0, 1);
    eng::Prefs::SetInt(Constants::weapon1, 0);
    eng::Prefs::SetInt(Constants::weapon2, 0);
    eng::Log::Line("GunSelection: first start, weapon0 owned, weapon1 and weapon2 not");
}

void GunSelection::StepAd() { AdShow::AdLevelChoose(); }

void GunSelection::ShowStepped() {
    eng::Prefs::SetInt("WeaponSelect", counter);  // the weapon shop reads it back; saved with the store
    Show(Weapons, counter);
    // Only the start shows a stat card: a stepped-to weapon shows its model alone.
}
