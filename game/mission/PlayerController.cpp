/*
 * Exposes the rig flag to reflection; the static instance stays out.
 */
#include "game/mission/PlayerController.h"

#include "engine/content/FieldCodecs.h"

void PlayerController::Reflect(eng::TypeBuilder<PlayerController>& t) {
    t.Field("isShootingMode", &PlayerController::isShootingMode);
}
