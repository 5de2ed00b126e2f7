#pragma once
// One blast, shared by everything that explodes (the thrown grenade, explosive props,
// mines), so they all hurt, push and show the same way:
//
//   1. one sphere query of `radius` around the centre (the caller's own object is left out);
//   2. each target is reached once, however many colliders it has: the player
//      (FPSPlayer), an NPC (its CharacterDamage, as an explosion), a civilian (only by
//      the player's blasts), a prop (BreakableObject, ExplosiveObject, MineExplosion,
//      AppleFall);
//   3. with `lineOfSight`, a wall (a collider of `blockMask` that is not part of the
//      target) between the centre and the target's nearest point shields it;
//   4. damage falls off linearly from `damage` at the centre to 0 at `radius`, measured
//      to the nearest point of the target's bounds (a big NPC standing beside the blast
//      is not safe because its middle is far);
//   5. every dynamic body in reach gets an explosion impulse of `force` (same falloff);
//   6. the effect (particles, light, sound) comes from the object pool, entry
//      `effectPoolIndex`;
//   7. the player's view shakes when the blast is within `shakeRadius`.
//
// A prop set off by a blast never explodes inside it: it arms and goes off on a later
// frame, so chains ripple outwards and can never recurse.
#include <functional>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

struct Blast {
    float radius = 6.0f;
    float damage = 150.0f;  // at the centre
    float force = 25.0f;    // impulse at the centre, N*s
    float upwardsModifier = 1.0f;
    bool lineOfSight = true;
    // Searched: every layer but 2 ("Ignore Raycast"). Shielding: the world's own layers,
    // not the player (11, 20), NPC parts (13), water (18) or civilians (22).
    int damageMask = ~(1 << 2);
    int blockMask = ~((1 << 2) | (1 << 11) | (1 << 13) | (1 << 18) | (1 << 20) | (1 << 22));
    // The effect: a pool entry by number, or (when that is -1) the entry of the scene's
    // pool made from `effectPrefab`, found by ResolveEffect.
    int effectPoolIndex = -1;
    std::string effectPrefab;
    float shakeRadius = 20.0f;
    float shakeAmount = 1.0f;  // view kick at the centre, fading to 0 at shakeRadius

    // Damage at `distance` from the centre (0 outside the radius).
    float DamageAt(float distance) const;
    // Finds the effect's pool entry from `effectPrefab` (once the scene's pool is awake).
    void ResolveEffect();
};

// Who set the blast off: NPC damage is credited to the player only when `byPlayer`, and
// civilians are hurt only by the player's blasts (an NPC's stray shot setting off a
// barrel must not fail the mission).
struct BlastSource {
    eng::Transform* attacker = nullptr;  // null: the player for the player's blasts, else nobody
    bool byPlayer = true;
    eng::GameObject* self = nullptr;  // left out of the query (the barrel, the grenade)
};

struct BlastReport {
    int targets = 0;  // damage calls made
    int bodies = 0;   // bodies pushed
};

BlastReport Explode(const Blast& blast, eng::Vector3 centre, const BlastSource& source);

// Lists a Blast member's settings as fields of C ("blastRadius", "blastDamage", ...).
template <class C>
void ReflectBlast(eng::TypeBuilder<C>& t, Blast C::*member) {
    auto add = [&](const char* name, auto Blast::*field) {
        using V = std::remove_reference_t<decltype(std::declval<Blast&>().*field)>;
        t.template Property<V>(
            name, [member, field](const C& c) { return (c.*member).*field; },
            [member, field](C& c, const V& v) { (c.*member).*field = v; });
    };
    add("blastRadius", &Blast::radius);
    add("blastDamage", &Blast::damage);
    add("blastForce", &Blast::force);
    add("blastUpwardsModifier", &Blast::upwardsModifier);
    add("blastLineOfSight", &Blast::lineOfSight);
    add("blastDamageMask", &Blast::damageMask);
    add("blastBlockMask", &Blast::blockMask);
    add("effectPoolIndex", &Blast::effectPoolIndex);
    add("effectPrefab", &Blast::effectPrefab);
    add("shakeRadius", &Blast::shakeRadius);
    add("shakeAmount", &Blast::shakeAmount);
}
