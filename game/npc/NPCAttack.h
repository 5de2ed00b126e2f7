#pragma once
// NPCAttack: the weapon of an armed NPC. The AI calls Fire once per attack; a burst
// (burstShots + a random extra below randomShots) then runs on in Update, one shot per
// fireRate at most, while the target lasts. Each shot is one ray from the NPC's eyes to
// its target's last known position scattered by `inaccuracy`; it pushes what it hits and
// deals a uniform random damage in [damage, 2 × damage] to the player, an NPC or a prop.
//
// The component takes part in the frame only while a burst or a muzzle flash runs.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {
class AudioSource;
class MeshRenderer;
}  // namespace eng
class AI;
class FPSRigidBodyWalker;
class WeaponEffects;

class NPCAttack : public eng::Component {
public:
    NPCAttack() { SetPhases(eng::Phase::Update | eng::Phase::LateUpdate); }

    float inaccuracy = 0.5f;  // largest offset per axis, world units
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;      // extra shots per burst: uniform in [0, randomShots)
    float force = 20.0f;
    float damage = 10.0f;
    bool isMeleeAttack = false;
    eng::Handle<eng::MeshRenderer> muzzleFlash;
    eng::AudioClip* firesnd = nullptr;
    float fireFxRandPitch = 0.86f;

    // Fires one shot unless the last one is less than fireRate old.
    void Fire();

    // ---- read by tests and effects
    int shotsFired() const { return shotsFired_; }
    bool doneShooting() const { return doneShooting_; }
    float damageAmt() const { return damageAmt_; }
    eng::Vector3 targetPos() const { return targetPos_; }
    bool hitObject() const { return hitObject_; }

    static void Reflect(eng::TypeBuilder<NPCAttack>& t);

protected:
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void FireOneShot();
    bool TargetValid() const;
    void EndBurst();

    float damageAmt_ = 0.0f;
    bool doneShooting_ = true;
    int shotsFired_ = 0;
    bool randBurstState_ = false;
    int randShotsAmt_ = 0;
    bool shooting_ = false;
    bool mFlashState_ = false;
    eng::Vector3 targetPos_{};
    eng::Vector3 rayOrigin_{}, targetDir_{};
    bool hitObject_ = false;
    float shootStartTime_ = 0.0f;
    eng::Handle<AI> ai_;
    eng::Handle<WeaponEffects> effects_;
    eng::Handle<eng::GameObject> playerObj_;
    eng::Handle<FPSRigidBodyWalker> walker_;
    eng::Handle<eng::AudioSource> source_;
};
