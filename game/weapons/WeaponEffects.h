#pragma once
// What a shot leaves in the world: an impact effect where it lands, a mark on hard
// surfaces, a tracer along its path. Every piece comes from the scene's ObjectPool by
// entry index (-1: none), so a magazine of automatic fire creates nothing.
//
// The impact effect goes by what was hit: objects tagged "Flesh" puff blood (the shot
// decides how many puffs a shotgun shows), "Water" splashes, anything else throws dust,
// plus sparks unless the hit was a melee blow. Marks are skipped on flesh and water and
// for melee blows; each one is a BulletMark that fades and goes back to the pool.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Collider;
struct RaycastHit;
template <class C> class TypeBuilder;
}  // namespace eng

class WeaponEffects : public eng::Component {
public:
    // Pool entries of ObjectPool::instance.
    int dustPoolIndex = -1;
    int sparksPoolIndex = -1;
    int fleshPoolIndex = -1;
    int waterPoolIndex = -1;
    int bulletMarkPoolIndex = -1;
    int tracerPoolIndex = -1;
    float markOffset = 0.01f;  // marks sit this far off the surface, so they never flicker into it

    static void Reflect(eng::TypeBuilder<WeaponEffects>& t);

    void ImpactEffects(eng::Collider* hitcol, eng::Vector3 hitPoint, bool NpcAttack, bool meleeAttack, eng::Vector3 rayNormal);
    void BulletMarks(const eng::RaycastHit& hit, bool meleeAttack);
    // A tracer from `position` (moved `tracerDist` along the shot; `tracerDistSwim` under
    // water, where the muzzle sits deeper in the view) flying along `direction`.
    void BulletTracers(eng::Vector3 direction, eng::Vector3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer, bool underWater = false);
};
