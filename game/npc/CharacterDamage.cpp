#include "game/npc/CharacterDamage.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Content.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MapMarker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/LevelController.h"
#include "game/npc/AI.h"
#include "game/npc/NPCAttack.h"
#include "game/npc/NPCRegistry.h"
#include "game/npc/NPCSpawner.h"
#include "game/npc/RemoveBody.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/state/Constants.h"
#include "game/weapons/PlayerWeapons.h"
#include "game/weapons/WeaponBehavior.h"

using namespace eng;

namespace {

constexpr float kRetaliateBelow = 0.65f;  // share of full health under which a hit turns the NPC
constexpr float kBackstabFactor = 32.0f;
constexpr int kRagdollCoins = 100;

GameObject* PlayerObject() {
    CameraControl* cam = CameraControl::Main();
    return cam ? cam->playerObj.get() : nullptr;
}

FPSPlayer* Player() {
    GameObject* p = PlayerObject();
    return p ? p->GetComponent<FPSPlayer>() : nullptr;
}

// The player's weapon in hand is a melee weapon, or a quick melee strike is running.
bool PlayerStrikesMelee() {
    CameraControl* cam = CameraControl::Main();
    PlayerWeapons* weapons = cam && cam->weaponObj ? cam->weaponObj->GetComponent<PlayerWeapons>() : nullptr;
    auto* weapon = weapons ? dynamic_cast<WeaponBehavior*>(weapons->CurrentWeapon()) : nullptr;
    return weapon && (weapon->meleeSwingDelay != 0.0f || weapon->meleeActive);
}

// Every collider of `a` stops colliding with every collider of `b`.
void IgnoreBetween(GameObject* a, GameObject* b) {
    if (!a || !b) return;
    auto mine = a->GetComponentsInChildren<Collider>(true);
    auto theirs = b->GetComponentsInChildren<Collider>(true);
    for (Collider* x : mine)
        for (Collider* y : theirs) Physics::IgnoreCollision(x, y);
}

// Poses every transform below `dst` like the transform of the same name below `src`.
void CopyPose(Transform* src, Transform* dst) {
    for (int i = 0; i < dst->childCount(); ++i) {
        Transform* d = dst->GetChild(i);
        Transform* s = src->Find(d->gameObject()->name);
        if (!s) continue;
        d->SetLocalPosition(s->localPosition());
        d->SetLocalRotation(s->localRotation());
        CopyPose(s, d);
    }
}

// Every object from `t` up to (not including) `root` is switched on: not part of a template
// kept inside the NPC. (Asked while the NPC itself may still be waking.)
bool SwitchedOnBelow(Transform* t, Transform* root) {
    for (; t && t != root; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// Joins every body below `root` to the nearest body above it (at the part's own origin,
// where an animated part turns), so the parts fall as one figure. Parts joined already
// (by content) keep their joints.
void JoinParts(GameObject* root) {
    for (Rigidbody* part : root->GetComponentsInChildren<Rigidbody>(true)) {
        if (part->gameObject() == root || part->GetComponent<CharacterJoint>()) continue;
        if (!SwitchedOnBelow(part->transform(), root->transform())) continue;
        Rigidbody* above = nullptr;
        for (Transform* t = part->transform()->parent(); t && !above; t = t->parent()) {
            above = t->gameObject()->GetComponent<Rigidbody>();
            if (t == root->transform()) break;
        }
        if (!above) continue;
        Runtime::ActivationScope scope;  // the joint is built with its body in place
        part->gameObject()->AddComponent<CharacterJoint>()->connectedBody = above;
    }
}

}  // namespace

void CharacterDamage::Reflect(TypeBuilder<CharacterDamage>& t) {
    t.Field("hitPoints", &CharacterDamage::hitPoints)
        .Field("onDie", &CharacterDamage::onDie)
        .Field("attackForce", &CharacterDamage::attackForce)
        .Field("gunItem", &CharacterDamage::gunItem)
        .Field("gunObj", &CharacterDamage::gunObj)
        .Field("gunItemRotation", &CharacterDamage::gunItemRotation)
        .Field("deadReplacement", &CharacterDamage::deadReplacement)
        .Field("dieSound", &CharacterDamage::dieSound)
        .Field("notParent", &CharacterDamage::notParent)
        .Field("removeBody", &CharacterDamage::removeBody)
        .Field("bodyStayTime", &CharacterDamage::bodyStayTime)
        .Field("gunStayTime", &CharacterDamage::gunStayTime)
        .Field("sloMoDeathChance", &CharacterDamage::sloMoDeathChance)
        .Field("sloMoDeathTime", &CharacterDamage::sloMoDeathTime)
        .Field("sloMoBackstab", &CharacterDamage::sloMoBackstab)
        .Field("sloMoBackstabTime", &CharacterDamage::sloMoBackstabTime)
        .Field("raymask", &CharacterDamage::raymask)
        .Field("AIComponent", &CharacterDamage::AIComponent);
}

void CharacterDamage::OnEnable() {
    if (!AIComponent) AIComponent = GetComponent<AI>();
    RemoveBodyComponent = GetComponent<RemoveBody>();
    // The remover's clock runs from death; an NPC must not vanish while it lives.
    if (RemoveBody* remover = RemoveBodyComponent.get(); remover && !dead()) remover->SetEnabled(false);
    initialHitPoints_ = hitPoints;
    bodies_.clear();
    // The parts in use: templates kept switched off inside the NPC (its dead body, its
    // dropped gun) are no part of its ragdoll.
    for (Rigidbody* body : gameObject()->GetComponentsInChildren<Rigidbody>(true))
        if (SwitchedOnBelow(body->transform(), transform())) bodies_.push_back(body);
    // A living ragdoll is posed by its animation.
    if (hasRagdoll() && !ragdollState_)
        for (auto& body : bodies_) body->SetIsKinematic(true);
}

void CharacterDamage::ApplyDamage(float damage, Vector3 attackDir, Vector3 attackerPos, Transform* attacker,
                                  bool isPlayer, bool isExplosion, Rigidbody* hitBody, float bodyForce) {
    if (hitPoints <= 0) return;
    AI* ai = AIComponent.get();
    const float now = static_cast<float>(Time::time());

    if (ai && !ai->damaged && !ai->huntPlayer && hitPoints < kRetaliateBelow * initialHitPoints_ && attacker &&
        !isExplosion) {
        if (isPlayer) {
            if (!ai->ignoreFriendlyFire) {
                ai->TargetPlayer();
                ai->playerAttacked = true;
            }
        } else if (AI* other = attacker->gameObject()->GetComponentInParent<AI>();
                   other && other != ai && other->factionNum != ai->factionNum) {
            ai->TargetNPC(other);
        }
        ai->damaged = true;
    }

    if (hitPoints - damage <= 0) {
        hitPoints = 0;
    } else if (isPlayer && ai && ai->playerIsBehind && PlayerStrikesMelee()) {
        hitPoints -= kBackstabFactor * damage;
        if (sloMoBackstab)
            if (FPSPlayer* player = Player()) player->ActivateBulletTime(sloMoBackstabTime);
    } else {
        hitPoints -= damage;
    }

    attackDir2_ = attackDir;
    attackerPos2_ = attackerPos;
    explosionCheck_ = isExplosion;
    if (ai) ai->attackedTime = now;

    if (hitPoints > 0) return;
    for (const auto& action : onDie)
        if (action.target) action.target->SendMessage(action.message);
    if (ai)
        if (AudioSource* voice = ai->voice()) voice->Stop();
    if (isPlayer && Random::value() <= sloMoDeathChance)
        if (FPSPlayer* player = Player()) player->ActivateBulletTime(sloMoDeathTime);
    if (hasRagdoll()) {
        if (!ragdollActive_) RagDollDie(hitBody, bodyForce);
    } else {
        Die();
    }
}

// The NPC leaves the registry and its spawner (which counts it for the wave) and stops.
void CharacterDamage::Unregister() {
    AI* ai = AIComponent.get();
    if (!ai) return;
    if (NPCRegistry* registry = ai->NPCRegistryComponent.get()) registry->UnregisterNPC(ai);
    if (NPCSpawner* spawner = ai->NPCSpawnerComponent.get()) spawner->UnregisterSpawnedNPC(ai);
    if (NavMeshAgent* agent = ai->agent.get()) agent->Stop();
    ai->StopAllCoroutines();
}

void CharacterDamage::Die() {
    if (dieSound) AudioSource::PlayClipAtPoint(dieSound, transform()->position());
    Unregister();

    if (GameObject* tmpl = deadReplacement.get()) {
        RemoveBody::DetachArrows(transform(), nullptr);
        GameObject* body = Instantiate(tmpl);
        body->SetActive(true);
        body->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
        CopyPose(transform(), body->transform());
        JoinParts(body);
        IgnoreBetween(body, PlayerObject());

        // Push the part the shot went into; after an explosion every part flies away from below it.
        std::vector<Rigidbody*> parts = body->GetComponentsInChildren<Rigidbody>(true);
        if (explosionCheck_) {
            Vector3 centre = attackerPos2_ + Vector3::down() * 2.5f;
            for (Rigidbody* part : parts) {
                Vector3 away = (part->transform()->position() - centre).normalized();
                part->AddForce(away * Random::Range(4.5f, 7.5f), ForceMode::Impulse);
            }
        } else {
            Rigidbody* pushed = nullptr;
            RaycastHit hit;
            if (Physics::SphereCast(attackerPos2_, 0.2f, attackDir2_, hit, 750.0f, raymask) && hit.rigidbody &&
                hit.rigidbody->transform()->IsChildOf(body->transform()))
                pushed = hit.rigidbody;
            if (!pushed)
                if (Transform* chest = body->transform()->Find("Chest")) pushed = chest->GetComponent<Rigidbody>();
            if (pushed) pushed->AddForce(attackDir2_.normalized() * 10.0f, ForceMode::Impulse);
        }
        if (RemoveBody* remover = body->GetComponent<RemoveBody>()) {
            remover->bodyStayTime = bodyStayTime;
            remover->SetEnabled(removeBody);
        }
    }

    DropGun();
    MissionProgress();
    GameObject* gone = gameObject();
    if (notParent && transform()->parent()) gone = transform()->parent()->gameObject();
    Destroy(gone);
}

void CharacterDamage::RagDollDie(Rigidbody* hitBody, float bodyForce) {
    if (dieSound) AudioSource::PlayClipAtPoint(dieSound, transform()->position());
    Unregister();
    if (Animator* animator = GetComponentInChildren<Animator>(true)) animator->SetEnabled(false);
    ragdollActive_ = true;
    if (AI* ai = AIComponent.get()) {
        if (NPCAttack* attack = ai->NPCAttackComponent.get()) {
            if (MeshRenderer* muzzle = attack->muzzleFlash.get()) muzzle->SetEnabled(false);
            attack->SetEnabled(false);
        }
        if (NavMeshAgent* agent = ai->agent.get()) agent->SetEnabled(false);
        ai->SetEnabled(false);
    }
    StartCoroutine(ApplyForce(hitBody, bodyForce));
    if (RemoveBody* remover = RemoveBodyComponent.get()) {
        remover->bodyStayTime = bodyStayTime;
        remover->SetEnabled(removeBody);
    }
    MissionProgress();
    Prefs::SetInt(Constants::totalCoins, Prefs::GetInt(Constants::totalCoins) + kRagdollCoins);
}

Routine CharacterDamage::ApplyForce(Handle<Rigidbody> body, float /*force*/) {
    co_await WaitForSeconds{0.02f};
    if (explosionCheck_) {
        Vector3 centre = attackerPos2_ + Vector3::down() * 2.5f;
        for (auto& part : bodies_) {
            if (!part) continue;
            Vector3 away = (part->transform()->position() - centre).normalized();
            part->AddForce(away * Random::Range(2.5f, 4.5f), ForceMode::Impulse);
        }
    } else if (Rigidbody* b = body.get()) {
        b->AddForce(attackDir2_ * attackForce, ForceMode::Impulse);
    }
}

// Ragdoll switching: the first frame after death hands every part to physics and drops the gun.
void CharacterDamage::Update() {
    if (!ragdollActive_ || ragdollState_) return;
    ragdollState_ = true;
    JoinParts(gameObject());
    for (auto& body : bodies_)
        if (body) {
            body->SetIsKinematic(false);
            body->WakeUp();
        }
    IgnoreBetween(gameObject(), PlayerObject());
    DropGun();
}

// The held gun is hidden and `gunItem` made in its place, turned by gunItemRotation.
void CharacterDamage::DropGun() {
    Transform* gun = gunObj.get();
    if (!gun) return;
    gun->gameObject()->SetActive(false);
    GameObject* tmpl = gunItem.get();
    if (!tmpl) return;
    GameObject* drop = Instantiate(tmpl);
    drop->transform()->SetPositionAndRotation(gun->position(), gun->rotation() * Quaternion::Euler(gunItemRotation));
    drop->SetActive(true);
    IgnoreBetween(drop, gameObject());
}

void CharacterDamage::MissionProgress() {
    if (counted_) return;
    counted_ = true;
    LevelController::CountEnemyDeath();
    if (MapMarker* marker = GetComponent<MapMarker>()) marker->Remove();
    Log::Line("in wave kill counter " + std::to_string(Constants::killCounterinWave) + " total in wave " +
              std::to_string(Constants::totalEnemyInWave));
}
