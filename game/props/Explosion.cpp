#include "game/props/Explosion.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/mission/CiviliansController.h"
#include "game/npc/CharacterDamage.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/props/AppleFall.h"
#include "game/props/BreakableObject.h"
#include "game/props/ExplosiveObject.h"
#include "game/props/MineExplosion.h"
#include "game/props/ObjectPool.h"

using namespace eng;

float Blast::DamageAt(float distance) const {
    if (radius <= 0.0f || distance >= radius) return 0.0f;
    return damage * (1.0f - Mathf::Clamp01(distance / radius));
}

void Blast::ResolveEffect() {
    if (effectPoolIndex < 0 && !effectPrefab.empty() && ObjectPool::instance)
        effectPoolIndex = ObjectPool::instance->EntryFor(effectPrefab);
}

namespace {

// What one collider belongs to, as far as a blast is concerned: the thing that takes the
// damage, found once per collider (a character's parts all name the same one).
struct Target {
    Object* key = nullptr;  // for reaching each thing once
    FPSPlayer* player = nullptr;
    CharacterDamage* npc = nullptr;
    CiviliansController* civilian = nullptr;
    AppleFall* apples = nullptr;
    BreakableObject* breakable = nullptr;
    ExplosiveObject* explosive = nullptr;
    MineExplosion* mine = nullptr;
};

Target TargetOf(Collider* c) {
    Target t;
    GameObject* go = c->gameObject();
    if ((t.player = go->GetComponentInParent<FPSPlayer>())) {
        t.key = t.player;
        return t;
    }
    if ((t.npc = go->GetComponentInParent<CharacterDamage>())) {
        t.key = t.npc;
        return t;
    }
    if ((t.civilian = go->GetComponentInParent<CiviliansController>())) {
        t.key = t.civilian;
        return t;
    }
    t.apples = go->GetComponentInParent<AppleFall>();
    t.breakable = go->GetComponentInParent<BreakableObject>();
    if (!t.breakable) t.explosive = go->GetComponentInParent<ExplosiveObject>();
    if (!t.breakable && !t.explosive) t.mine = go->GetComponentInParent<MineExplosion>();
    t.key = t.breakable ? static_cast<Object*>(t.breakable)
            : t.explosive ? static_cast<Object*>(t.explosive)
            : t.mine      ? static_cast<Object*>(t.mine)
                          : static_cast<Object*>(t.apples);
    return t;
}

// Kept between blasts so a blast allocates nothing once the lists have grown.
struct Reach {
    Target target;
    Collider* collider = nullptr;
    Vector3 nearest;
    float distance = 0.0f;
};
struct Scratch {
    std::vector<Collider*> colliders;
    std::vector<Reach> reached;
    std::vector<Rigidbody*> pushed;
};
Scratch& scratch() {
    static Scratch s;
    return s;
}

Vector3 NearestPoint(Collider* c, Vector3 centre) {
    Vector3 lo, hi;
    c->GetWorldBounds(lo, hi);
    return Vector3::Min(Vector3::Max(centre, lo), hi);
}

bool Shielded(const Blast& blast, Vector3 centre, Collider* c, Object* key) {
    if (!blast.lineOfSight) return false;
    Vector3 lo, hi;
    c->GetWorldBounds(lo, hi);
    // Aim a little inside the target, so the line ends on its surface and not beside it.
    Vector3 aim = Vector3::Lerp(NearestPoint(c, centre), (lo + hi) * 0.5f, 0.1f);
    RaycastHit hit;
    if (!Physics::Linecast(centre, aim, hit, blast.blockMask, QueryTriggerInteraction::Ignore)) return false;
    if (hit.collider == c) return false;
    if (Rigidbody* rb = c->attachedRigidbody(); rb && hit.collider->attachedRigidbody() == rb) return false;
    return !key || TargetOf(hit.collider).key != key;
}

bool IsSelf(const BlastSource& source, Collider* c) {
    return source.self && (c->gameObject() == source.self || c->transform()->IsChildOf(source.self->transform()));
}

// The view jolts away from a blast nearby; the mouse look eases it back.
void ShakeView(const Blast& blast, Vector3 centre) {
    CameraControl* cam = CameraControl::Main();
    if (!cam || blast.shakeRadius <= 0.0f || blast.shakeAmount <= 0.0f) return;
    Transform* t = cam->transform();
    float distance = Vector3::Distance(t->position(), centre);
    if (distance >= blast.shakeRadius) return;
    float strength = blast.shakeAmount * (1.0f - distance / blast.shakeRadius);
    Vector3 e = t->localEulerAngles();
    float up = Random::Range(2.0f, 4.0f) * strength;
    float side = Random::Range(-2.5f, 2.5f) * strength;
    t->SetLocalRotation(Quaternion::Euler(e.x - up, e.y + side, e.z));
}

}  // namespace

BlastReport Explode(const Blast& blast, Vector3 centre, const BlastSource& source) {
    BlastReport report;
    if (ObjectPool::instance && blast.effectPoolIndex >= 0)
        ObjectPool::instance->SpawnPooledObj(blast.effectPoolIndex, centre, Quaternion::identity());
    ShakeView(blast, centre);
    if (blast.radius <= 0.0f) return report;

    // Props set off by a blast arm and go off later, so blasts do not nest; should a
    // damage call still reach code that explodes (a scene script), the inner blast
    // works on lists of its own.
    static int depth = 0;
    Scratch nested;
    Scratch& w = depth == 0 ? scratch() : nested;
    ++depth;
    // A blast of the player's is the player's attack (an NPC hurt by it turns on the
    // player, not on a barrel that is gone).
    Transform* attacker = source.attacker;
    if (!attacker && source.byPlayer)
        if (CameraControl* cam = CameraControl::Main(); cam && cam->playerObj) attacker = cam->playerObj->transform();
    w.reached.clear();
    w.pushed.clear();
    Physics::OverlapSphere(centre, blast.radius, w.colliders, blast.damageMask, QueryTriggerInteraction::Ignore);

    // First what is in reach: each body pushed once, each thing kept with its nearest
    // unshielded collider (an NPC's legs may be nearer than its chest).
    for (Collider* c : w.colliders) {
        if (IsSelf(source, c)) continue;
        Target t = TargetOf(c);
        Rigidbody* rb = c->attachedRigidbody();
        bool push = rb && !rb->isKinematic();
        for (Rigidbody* p : w.pushed) push &= p != rb;
        if (!t.key && !push) continue;
        if (Shielded(blast, centre, c, t.key)) continue;
        if (push) {
            w.pushed.push_back(rb);
            rb->AddExplosionForce(blast.force, centre, blast.radius, blast.upwardsModifier, ForceMode::Impulse);
            ++report.bodies;
        }
        if (!t.key) continue;
        Vector3 nearest = NearestPoint(c, centre);
        float distance = Vector3::Distance(nearest, centre);
        Reach* known = nullptr;
        for (Reach& r : w.reached) known = r.target.key == t.key ? &r : known;
        if (!known) w.reached.push_back({t, c, nearest, distance});
        else if (distance < known->distance) *known = {t, c, nearest, distance};
    }

    // Then the damage, through the same calls a shot makes.
    for (const Reach& r : w.reached) {
        const Target& t = r.target;
        float damage = blast.DamageAt(r.distance);
        if (damage <= 0.0f) continue;
        ++report.targets;
        if (t.player) {
            // Only a named attacker: the player's own grenade is no attack from a direction
            // the player could block.
            t.player->ApplyDamage(damage, source.attacker, false);
            continue;
        }
        if (t.npc) {
            if (t.npc->dead()) continue;
            Vector3 dir = r.nearest - centre;
            dir = dir.sqrMagnitude() > 1e-6f ? dir.normalized() : Vector3::up();
            // The part nearest the blast flies when this kills a ragdoll NPC.
            t.npc->ApplyDamage(damage, dir, centre, attacker, source.byPlayer, true, r.collider->attachedRigidbody(),
                               blast.force * damage / std::max(blast.damage, 1e-3f));
            continue;
        }
        if (t.civilian) {
            if (source.byPlayer) t.civilian->ApplyDamage();
            continue;
        }
        // The order a shot uses: apples first, then the first of the other props.
        if (t.apples) t.apples->ApplyDamage(damage);
        if (t.breakable) t.breakable->ApplyDamage(damage);
        else if (t.explosive) t.explosive->ApplyDamage(damage, source.byPlayer);
        else if (t.mine) t.mine->ApplyDamage(damage, source.byPlayer);
    }
    --depth;
    return report;
}
