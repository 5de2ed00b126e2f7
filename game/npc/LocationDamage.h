#pragma once
// LocationDamage: one body part of a ragdoll NPC. A hit on the part is passed to the NPC's
// CharacterDamage: the player's shots times `damageMultiplier` (a head takes more), any
// other damage (an NPC's, a blast's, the player's own blast) as it is. A player's shot that
// kills through the part within 15 units plays `headShot` once and may start the player's
// bullet time (sloMoKillChance).
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class AI;

class LocationDamage : public eng::Component {
public:
    static constexpr float kHeadShotRange = 15.0f;  // a kill closer than this plays headShot

    eng::Handle<AI> AIComponent;  // the NPC this part belongs to
    float damageMultiplier = 1.0f;
    float damageForce = 2.75f;
    eng::AudioClip* headShot = nullptr;
    float sloMoKillChance = 0.0f, sloMoTime = 0.9f;

    void ApplyDamage(float damage, eng::Vector3 attackDir, eng::Vector3 attackerPos, eng::Transform* attacker,
                     bool isPlayer, bool isExplosion);

    bool headShotState() const { return headShotState_; }

    // A living NPC's part that runs into a dead one's stops colliding with it.
    void OnCollisionEnter(const eng::Collision& collision) override;

    static void Reflect(eng::TypeBuilder<LocationDamage>& t);

protected:
    // A part nobody pointed at its NPC belongs to the AI above it, from the start, so a
    // shot that asks the part for its NPC finds it before the first hit.
    void Start() override;

private:
    bool headShotState_ = false;
};
