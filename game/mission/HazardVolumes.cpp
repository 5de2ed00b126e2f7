/*
 * Turns trigger contacts into mission failure, death or timed damage. Each callback first resolves
 * the collider to its owner and then tests the Player tag, so what happens depends on the owner
 * and not on the collider that touched. Only DamageZone keeps state between calls: the player
 * found at start and the time of its next tick.
 */
#include "game/mission/HazardVolumes.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Time.h"
#include "game/mission/GameUIController.h"
#include "game/mission/TriggerOwner.h"
#include "game/npc/CharacterDamage.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"

using namespace eng;

// ---- out of the world -------------------------------------------------------------------------

void GameOverTrigger::OnTriggerEnter(Collider* other) {
    GameObject* who = TriggerOwner(other);
    if (who && who->CompareTag("Player") && GameUIController::instance)
        GameUIController::instance->MissionFailed(kReason);
}

// ---- pits -------------------------------------------------------------------------------------

void InstantDeathCollider::Reflect(TypeBuilder<InstantDeathCollider>& t) {
    t.Field("killInvulnerable", &InstantDeathCollider::killInvulnerable);
}

// The invulnerable flag is cleared before the damage call and is not set again here. With a
// maximum of 100 and 150 hit points, the damage is 151.
void InstantDeathCollider::OnTriggerEnter(Collider* other) {
    GameObject* who = TriggerOwner(other);
    if (!who) return;
    if (who->CompareTag("Player")) {
        auto* player = who->GetComponent<FPSPlayer>();
        if (!player) return;
        if (killInvulnerable) player->invulnerable = false;
        // More than the player has, whatever the character started with (a strong
        // character starts above the healing cap).
        player->ApplyDamage(std::max(player->maximumHitPoints, player->hitPoints) + 1.0f, nullptr, false);
    } else if (Rigidbody* body = other->attachedRigidbody()) {
        // Switches off the whole object holding the body; a collider without an attached body is
        // left alone.
        body->gameObject()->SetActive(false);
    }
}

// ---- fire and wires ---------------------------------------------------------------------------

void DamageZone::Reflect(TypeBuilder<DamageZone>& t) {
    t.Field("damage", &DamageZone::damage);
    t.Field("delay", &DamageZone::delay);
}

// The player is looked up once; if the main camera or its player is absent now, the zone never
// hurts the player.
void DamageZone::Start() {
    if (CameraControl* cam = CameraControl::Main(); cam && cam->playerObj)
        FPSPlayerComponent = cam->playerObj->GetComponent<FPSPlayer>();
}

void DamageZone::OnTriggerStay(Collider* other) {
    const float now = Time::time();
    // A tick at time 10 with a delay of 1.75 blocks calls up to and including 11.75. Contacts that
    // deal no damage leave the clock unchanged.
    if (now <= damageTime) return;
    GameObject* who = TriggerOwner(other);
    if (!who) return;
    if (who->CompareTag("Player")) {
        if (!FPSPlayerComponent) return;
        FPSPlayerComponent->ApplyDamage(damage, nullptr, false);
        damageTime = now + delay;
    } else if (other->gameObject()->layer == kNpcLayer) {
        // The layer is tested on the touching collider's own object, but the damage receiver may
        // sit on a parent.
        auto* npc = other->gameObject()->GetComponentInParent<CharacterDamage>();
        if (!npc) return;
        npc->ApplyDamage(damage, Vector3{}, transform()->position(), nullptr, false, false, nullptr, 0.0f);
        damageTime = now + delay;
    }
}
