#pragma once
// CharacterDamage: an armed NPC's health and death.
//
//   hits       ApplyDamage lowers hitPoints (a melee hit from behind takes 32 times the
//              damage); once the NPC is below 65 % of its health a hit turns its AI on
//              the attacker (the player, or an NPC of another faction)
//   death      with two or more rigid bodies below it the NPC becomes a ragdoll (the hit
//              part is pushed); otherwise `deadReplacement` is made in its place, posed
//              like it, and the NPC object goes; either way its gun drops as `gunItem`
//   progress   every death counts for the mission (LevelController::CountEnemyDeath) and,
//              for a spawned NPC, for its spawner's wave; a ragdoll death adds 100 to the
//              "totalCoins" pool
//   slow motion  a player kill may start the player's bullet time (sloMoDeathChance), a
//              backstab does (sloMoBackstab)
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/input/GameButton.h"

namespace eng {
class Rigidbody;
class Collider;
class Animator;
}  // namespace eng
class AI;
class RemoveBody;

class CharacterDamage : public eng::Component {
public:
    CharacterDamage() { SetPhases(eng::Phase::Update); }

    float hitPoints = 100.0f;
    std::vector<GameButtonAction> onDie;  // messages sent at death
    float attackForce = 2.75f;            // impulse on the hit ragdoll body at death
    eng::Handle<eng::GameObject> gunItem;  // pickup template dropped in place of the held gun
    eng::Handle<eng::Transform> gunObj;    // the gun the model holds
    eng::Vector3 gunItemRotation{0, 180, 180};
    eng::Handle<eng::GameObject> deadReplacement;  // dead-body template for an NPC without ragdoll
    eng::AudioClip* dieSound = nullptr;
    bool notParent = false;  // at death destroy the parent object instead of this one
    bool removeBody = false;
    float bodyStayTime = 15.0f;
    float gunStayTime = -1.0f;
    float sloMoDeathChance = 0.0f, sloMoDeathTime = 0.9f;
    bool sloMoBackstab = true;
    float sloMoBackstabTime = 0.9f;
    int raymask = 1 << 13;  // the NPC layer: finds the hit part of a dead body

    eng::Handle<AI> AIComponent;
    eng::Handle<RemoveBody> RemoveBodyComponent;

    // A hit. `attacker` is the transform of whoever dealt it (the player, an NPC) or null;
    // `hitBody` the ragdoll part that was hit, pushed at death with `bodyForce`.
    void ApplyDamage(float damage, eng::Vector3 attackDir, eng::Vector3 attackerPos, eng::Transform* attacker,
                     bool isPlayer, bool isExplosion, eng::Rigidbody* hitBody = nullptr, float bodyForce = 0);

    float initialHitPoints() const { return initialHitPoints_; }
    bool ragdollActive() const { return ragdollActive_; }
    bool ragdollState() const { return ragdollState_; }
    bool dead() const { return hitPoints <= 0; }
    bool hasRagdoll() const { return bodies_.size() >= 2; }
    const std::vector<eng::Handle<eng::Rigidbody>>& bodies() const { return bodies_; }
    eng::Vector3 attackerPos2() const { return attackerPos2_; }
    eng::Vector3 attackDir2() const { return attackDir2_; }

    static void Reflect(eng::TypeBuilder<CharacterDamage>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Die();
    void RagDollDie(eng::Rigidbody* hitBody, float bodyForce);
    eng::Routine ApplyForce(eng::Handle<eng::Rigidbody> body, float force);
    void MissionProgress();
    void Unregister();
    void DropGun();

    float initialHitPoints_ = 100.0f;
    std::vector<eng::Handle<eng::Rigidbody>> bodies_;
    bool ragdollActive_ = false, ragdollState_ = false;
    eng::Vector3 attackerPos2_{}, attackDir2_{};
    bool explosionCheck_ = false;
    bool counted_ = false;  // this death has counted for the mission
};
