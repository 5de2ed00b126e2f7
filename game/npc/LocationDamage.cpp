/*
 * Turns a hit on one body part into a hit on the whole NPC. The part finds its AI, takes the
 * CharacterDamage beside it and passes the damage on. For a player's hit it then compares the
 * NPC's state before and after, which tells whether this very shot killed and so may earn the
 * head-shot sound and slow motion. The collision handler is separate and works on pairs of parts
 * from two NPCs.
 */
#include "game/npc/LocationDamage.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"

using namespace eng;

void LocationDamage::Reflect(TypeBuilder<LocationDamage>& t) {
    t.Field("AIComponent", &LocationDamage::AIComponent)
        .Field("damageMultiplier", &LocationDamage::damageMultiplier)
        .Field("damageForce", &LocationDamage::damageForce)
        .Field("headShot", &LocationDamage::headShot)
        .Field("sloMoKillChance", &LocationDamage::sloMoKillChance)
        .Field("sloMoTime", &LocationDamage::sloMoTime);
}

void LocationDamage::Start() {
    if (!AIComponent) AIComponent = GetComponentInParent<AI>();
}

void LocationDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker,
                                 bool isPlayer, bool isExplosion) {
    // A part nobody pointed at its NPC belongs to the AI above it.
    if (!AIComponent) AIComponent = GetComponentInParent<AI>();
    AI* ai = AIComponent.get();
    CharacterDamage* character = ai ? ai->GetComponent<CharacterDamage>() : nullptr;
    if (!character) {
        Log::Line("<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script "
                  "component, please set reference in inspector.");
        return;
    }
    // A part without a rigid body passes null; the ragdoll then gets no push at death unless a
    // blast killed it.
    Rigidbody* body = GetComponent<Rigidbody>();
    if (!isPlayer) {
        character->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, body, damageForce);
        return;
    }
    // The multiplier rewards aim: a blast reaches every part alike, even the player's own.
    const bool wasAlive = !character->dead();
    // With a damage of 20 and a multiplier of 3 a shot takes 60 while a blast takes 20.
    character->ApplyDamage(isExplosion ? damage : damage * damageMultiplier, attackDir, attackerPos, attacker, true,
                           isExplosion, body, damageForce);
    // dead() stays true for later shots into the body, so wasAlive is needed to pick out the
    // killing one.
    if (!wasAlive || !character->dead() || !headShot || headShotState_ || isExplosion) return;
    if (Vector3::Distance(transform()->position(), attackerPos) > kHeadShotRange) return;
    AudioSource::PlayClipAtPoint(headShot, transform()->position(), 0.6f);
    if (Random::value() <= sloMoKillChance)
        if (CameraControl* cam = CameraControl::Main(); cam && cam->playerObj)
            if (FPSPlayer* player = cam->playerObj->GetComponent<FPSPlayer>()) player->ActivateBulletTime(sloMoTime);
    headShotState_ = true;
}

void LocationDamage::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider) return;
    LocationDamage* other = collision.collider->gameObject()->GetComponent<LocationDamage>();
    if (!other) return;
    CharacterDamage* mine = GetComponentInParent<CharacterDamage>();
    CharacterDamage* theirs = other->GetComponentInParent<CharacterDamage>();
    // Both parts may get this call; only the living side acts, and parts of one NPC keep colliding
    // with each other. Just the two colliders that met are parted.
    if (!mine || !theirs || mine == theirs || mine->dead() || !theirs->dead()) return;
    if (Collider* own = GetComponent<Collider>()) Physics::IgnoreCollision(own, collision.collider);
}
