#include "game/menu/WearEquip.h"

#include "engine/content/FieldCodecs.h"
#include "engine/prefs/Prefs.h"

void WearEquip::Init() {
    for (auto& w : wears)
        if (w) w->SetActive(false);
    // -1: nothing was ever put on. Only the four wears the models carry can show.
    int current = eng::Prefs::GetInt("PoliceCurrentWearNum", -1);
    if (current >= 0 && current <= 3 && current < static_cast<int>(wears.size()) && wears[current])
        wears[current]->SetActive(true);
}

void WearEquip::Reflect(eng::TypeBuilder<WearEquip>& t) {
    t.Field("wears", &WearEquip::wears);
}
