/*
 * Fires an NPC's shots in bursts. The first Fire call makes a shot and switches the frame phases
 * on; Update then calls Fire again, spaced by fireRate, until the burst is complete or the target
 * is no longer valid. FireOneShot chooses the aim point, casts a ray to it and gives the damage to
 * the components on the object it hits. LateUpdate shows the muzzle flash, with mFlashState_
 * telling it that a shot still waits for its flash.
 */
#include "game/npc/NPCAttack.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/npc/AI.h"
#include "game/npc/CharacterDamage.h"
#include "game/npc/LocationDamage.h"
#include "game/npc/LeanColliderDamage.h"
#include "game/npc/NPCRegistry.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/FPSRigidBodyWalker.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/MineExplosion.h"
#include "game/weapons/WeaponEffects.h"

using namespace eng;

namespace {
float Now() { return static_cast<float>(Time::time()); }
constexpr float kPointBlank = 2.5f;  // closer than this every shot goes exactly to the aim point
}  // namespace

void NPCAttack::Reflect(TypeBuilder<NPCAttack>& t) {
    t.Field("inaccuracy", &NPCAttack::inaccuracy)
        .Field("fireRate", &NPCAttack::fireRate)
        .Field("burstShots", &NPCAttack::burstShots)
        .Field("randomShots", &NPCAttack::randomShots)
        .Field("force", &NPCAttack::force)
        .Field("damage", &NPCAttack::damage)
        .Field("isMeleeAttack", &NPCAttack::isMeleeAttack)
        .Field("muzzleFlash", &NPCAttack::muzzleFlash)
        .Field("firesnd", &NPCAttack::firesnd)
        .Field("fireFxRandPitch", &NPCAttack::fireFxRandPitch);
}

void NPCAttack::OnEnable() {
    ai_ = GetComponent<AI>();
    if (!ai_) ai_ = GetComponentInParent<AI>();
    source_ = GetComponent<AudioSource>();
    if (!source_) {
        AudioSource* s = gameObject()->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->spatialBlend = 1.0f;
        source_ = s;
    }
    CameraControl* cam = CameraControl::Main();
    if (cam) {
        playerObj_ = cam->playerObj;
        if (cam->weaponObj) effects_ = cam->weaponObj->GetComponentInChildren<WeaponEffects>(true);
    }
    if (!effects_) effects_ = FindObjectOfType<WeaponEffects>(true);
    if (playerObj_) walker_ = playerObj_->GetComponent<FPSRigidBodyWalker>();
    // Puts the last shot far enough back that neither the wait nor the flash window is running:
    // with a fireRate of 0.1 this is -0.2, and at time 0 both are over.
    shootStartTime_ = -2.0f * fireRate;
    // Out of the frame until a shot is fired.
    SetPhaseEnabled(Phase::Update | Phase::LateUpdate, false);
}

// The player always counts as a target. Another NPC does only while its AI is enabled; a ragdoll
// death switches that off, which ends a burst aimed at it.
bool NPCAttack::TargetValid() const {
    AI* ai = ai_.get();
    if (!ai || !ai->target) return false;
    if (ai->TargetIsPlayer()) return true;
    AI* npc = ai->TargetAIComponent.get();
    return npc && npc->enabled();
}

// Leaves shooting_ alone, so the wait after the last shot still holds back the next burst.
void NPCAttack::EndBurst() {
    shotsFired_ = 0;
    doneShooting_ = true;
    randBurstState_ = false;
}

void NPCAttack::Update() {
    const float now = Now();
    if (now > shootStartTime_ + fireRate) shooting_ = false;
    // With burstShots 3 and 2 extra shots the burst ends on the Update after the fifth. Once
    // doneShooting_ is set, Update fires nothing more until a Fire call from elsewhere gets a shot
    // off.
    if (doneShooting_ || shotsFired_ >= burstShots + randShotsAmt_) {
        EndBurst();
    } else if (TargetValid()) {
        Fire();
        // randBurstState_ keeps the extra shots rolled here fixed until EndBurst clears it.
        if (!randBurstState_) {
            randShotsAmt_ = Random::Range(0, randomShots);
            randBurstState_ = true;
        }
    } else {
        EndBurst();
    }
    // Leave the frame once the burst is over and the flash is out.
    if (doneShooting_ && !mFlashState_ && !shooting_ && (!muzzleFlash || !muzzleFlash->enabled()))
        SetPhaseEnabled(Phase::Update | Phase::LateUpdate, false);
}

void NPCAttack::Fire() {
    if (shooting_) {
        // Ends the wait but still returns, so the shot itself comes with the next call.
        if (Now() > shootStartTime_ + fireRate) shooting_ = false;
        return;
    }
    FireOneShot();
    shootStartTime_ = Now();
    shooting_ = true;
    doneShooting_ = false;
}

void NPCAttack::FireOneShot() {
    AI* ai = ai_.get();
    if (!ai) return;
    const Vector3 last = ai->lastVisibleTargetPosition;
    const float d = Vector3::Distance(transform()->position(), last);
    auto scatter = [this] {
        return Vector3{Random::Range(-inaccuracy, inaccuracy), Random::Range(-inaccuracy, inaccuracy),
                       Random::Range(-inaccuracy, inaccuracy)};
    };
    // The distance is taken from the NPC's own position, not from its eye, where the ray starts.
    if (d <= kPointBlank) {
        targetPos_ = last;
    } else if (!ai->TargetAIComponent) {
        // The eye height is added only for a player who stands; against one who is crouched or
        // prone the shot stays around the last seen position.
        const bool low = walker_ && (walker_->crouched || walker_->prone);
        targetPos_ = last + scatter();
        if (!low && playerObj_) targetPos_ += playerObj_->transform()->up() * ai->targetEyeHeight;
    } else {
        targetPos_ = last + scatter();
    }

    rayOrigin_ = transform()->position() + Vector3::up() * ai->eyeHeight;
    const Vector3 toAim = targetPos_ - rayOrigin_;
    const float length = toAim.magnitude();
    // An aim point on top of the eye gives no direction and would divide by almost zero, so the
    // NPC's forward is used.
    targetDir_ = length > 1e-5f ? toAim / length : transform()->forward();

    if (muzzleFlash && effects_)
        effects_->BulletTracers(targetDir_, muzzleFlash->transform()->position(), -3.0f, 0.0f, false);

    // `hit` below points into this buffer, so it is good only until the buffer is filled again.
    NPCRegistry* registry = ai->NPCRegistryComponent.get();
    static std::vector<RaycastHit> ownHits;  // only without a registry
    std::vector<RaycastHit>& hits = registry ? registry->hitBuffer() : ownHits;
    // The ray ends at the aim point; nothing beyond it can be hit.
    const int count =
        Physics::RaycastAll(rayOrigin_, targetDir_, hits, length, ai->searchMask, QueryTriggerInteraction::Ignore);
    const RaycastHit* hit = nullptr;
    Transform* self = ai->transform();
    // The first entry that is not the shooter or one of its parts is the hit, in the order
    // RaycastAll gave them.
    for (int i = 0; i < count; ++i) {
        Transform* t = hits[size_t(i)].transform();
        if (t && t != self && !t->IsChildOf(self)) {
            hit = &hits[size_t(i)];
            break;
        }
    }
    hitObject_ = hit != nullptr;
    if (hit) {
        // With a fixed step of 0.02 s the divisor is 2, so half of `force` is applied.
        if (Rigidbody* body = hit->rigidbody)
            body->AddForceAtPosition(targetDir_ * force / (Time::fixedDeltaTime() * 100.0f), hit->point);
        GameObject* go = hit->gameObject();
        const int layer = go->layer;
        if (layer != 11 && layer != 20 && effects_)
            effects_->ImpactEffects(hit->collider, hit->point, true, isMeleeAttack, hit->normal);
        // A `damage` of 10 deals between 10 and 20.
        damageAmt_ = Random::Range(damage, 2.0f * damage);
        if (layer == 11 || layer == 20) {
            if (FPSPlayer* player = go->GetComponent<FPSPlayer>()) player->ApplyDamage(damageAmt_, self, isMeleeAttack);
            if (LeanColliderDamage* lean = go->GetComponent<LeanColliderDamage>()) lean->ApplyDamage(damageAmt_);
        } else if (layer == 13) {
            const Vector3 from = self->position();
            // The direction is passed as zero, and CharacterDamage multiplies its death push by
            // it, so a ragdoll killed by an NPC's shot simply drops.
            if (CharacterDamage* npc = go->GetComponent<CharacterDamage>())
                npc->ApplyDamage(damageAmt_, Vector3{}, from, self, false, false, nullptr, 0.0f);
            if (LocationDamage* part = go->GetComponent<LocationDamage>())
                part->ApplyDamage(damageAmt_, Vector3{}, from, self, false, false);
        } else if (layer == 0) {
            if (AppleFall* apple = go->GetComponent<AppleFall>()) apple->ApplyDamage(damageAmt_);
            // Only the first of these three components found takes the damage.
            if (BreakableObject* crate = go->GetComponent<BreakableObject>()) crate->ApplyDamage(damageAmt_);
            else if (ExplosiveObject* barrel = go->GetComponent<ExplosiveObject>()) barrel->ApplyDamage(damageAmt_, false);
            else if (MineExplosion* mine = go->GetComponent<MineExplosion>()) mine->ApplyDamage(damageAmt_, false);
        }
    }

    if (source_ && firesnd) {
        source_->clip = firesnd;
        source_->pitch = Random::Range(fireFxRandPitch, 1.0f);
        // The scale grows as the source gets quieter: a volume of 0.5 gives 1.6. The check keeps a
        // muted source from dividing by zero.
        if (source_->volume > 0.0f) source_->PlayOneShot(firesnd, 0.8f / source_->volume);
    }
    ++shotsFired_;
    mFlashState_ = true;
    // Without this the burst would stop after one shot and the flash would not appear, since both
    // depend on the frame phases.
    SetPhaseEnabled(Phase::Update | Phase::LateUpdate, true);
}

void NPCAttack::LateUpdate() {
    if (!muzzleFlash) return;
    // The flash stays lit for a third of the time between shots: about 0.1 s at a fireRate of 0.3.
    // Clearing mFlashState_ lets the branch below put it out.
    if (Now() - shootStartTime_ < 0.33f * fireRate) {
        if (mFlashState_) {
            muzzleFlash->SetEnabled(true);
            mFlashState_ = false;
        }
    } else if (!mFlashState_) {
        muzzleFlash->SetEnabled(false);
    }
}
