/*
 * Exposes View to content, so a prefab can name the cover.
 */
#include "game/bridge/JADMask.h"

#include "engine/content/FieldCodecs.h"

void JADMask::Reflect(eng::TypeBuilder<JADMask>& t) {
    t.Field("View", &JADMask::View);
}
