/*
 * Finds the player once at Start and forwards damage to it with no attacker and the melee flag
 * off; without a player a hit does nothing.
 */
#include "game/npc/LeanColliderDamage.h"

#include "engine/content/FieldCodecs.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"

void LeanColliderDamage::Reflect(eng::TypeBuilder<LeanColliderDamage>&) {}

void LeanColliderDamage::Start() {
    if (CameraControl* cam = CameraControl::Main())
        if (cam->playerObj) player_ = cam->playerObj->GetComponent<FPSPlayer>();
}

void LeanColliderDamage::ApplyDamage(float damage) {
    if (FPSPlayer* p = player_.get()) p->ApplyDamage(damage, nullptr, false);
}
