/*
 * Turns the result of a shot into pooled objects: an impact effect, a surface mark and a tracer.
 * The three public methods are independent of each other and share Spawn, which yields null when
 * an effect has no pool entry. Marks and tracers are told their pool index after spawning, so that
 * their own Update can return them later.
 */
#include "game/weapons/WeaponEffects.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/props/ObjectPool.h"
#include "game/weapons/BulletMark.h"
#include "game/weapons/TracerObject.h"

using namespace eng;

void WeaponEffects::Reflect(TypeBuilder<WeaponEffects>& t) {
    t.Field("dustPoolIndex", &WeaponEffects::dustPoolIndex)
        .Field("sparksPoolIndex", &WeaponEffects::sparksPoolIndex)
        .Field("fleshPoolIndex", &WeaponEffects::fleshPoolIndex)
        .Field("waterPoolIndex", &WeaponEffects::waterPoolIndex)
        .Field("bulletMarkPoolIndex", &WeaponEffects::bulletMarkPoolIndex)
        .Field("tracerPoolIndex", &WeaponEffects::tracerPoolIndex)
        .Field("markOffset", &WeaponEffects::markOffset);
}

namespace {

GameObject* Spawn(int index, Vector3 position, Quaternion rotation) {
    // A negative index means the effect is not set up. Callers that use the result must expect
    // null.
    if (index < 0 || !ObjectPool::instance) return nullptr;
    return ObjectPool::instance->SpawnPooledObj(index, position, rotation);
}

// Effects emit along their forward axis: away from the surface.
Quaternion AlongNormal(Vector3 normal) {
    // A normal shorter than about 0.0001 gives no usable direction, so the effect keeps the
    // identity rotation.
    return normal.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(normal) : Quaternion::identity();
}

}  // namespace

void WeaponEffects::ImpactEffects(Collider* hitcol, Vector3 hitPoint, bool /*NpcAttack*/, bool meleeAttack,
                                  Vector3 rayNormal) {
    if (!hitcol) return;
    GameObject* hit = hitcol->gameObject();
    Quaternion facing = AlongNormal(rayNormal);
    if (hit->CompareTag("Flesh")) {
        Spawn(fleshPoolIndex, hitPoint, facing);
    } else if (hit->CompareTag("Water")) {
        // Splashes rise straight up, whatever the angle of the hit.
        Spawn(waterPoolIndex, hitPoint, Quaternion::LookRotation(Vector3::up()));
    } else {
        Spawn(dustPoolIndex, hitPoint, facing);
        // Sparks come on top of the dust, so a bullet on a hard surface spawns two effects and a
        // melee blow one.
        if (!meleeAttack) Spawn(sparksPoolIndex, hitPoint, facing);
    }
}

void WeaponEffects::BulletMarks(const RaycastHit& hit, bool meleeAttack) {
    if (meleeAttack || !hit.collider || bulletMarkPoolIndex < 0) return;
    GameObject* go = hit.collider->gameObject();
    if (go->CompareTag("Flesh") || go->CompareTag("Water")) return;
    // The quad faces along -z: turned so its face looks out of the surface.
    Vector3 n = hit.normal.sqrMagnitude() > 1e-8f ? hit.normal.normalized() : Vector3::up();
    // Looking along -n points the quad's -z face along n. For a floor at height 0 with its normal
    // up, the default offset puts the mark at height 0.01.
    GameObject* mark = Spawn(bulletMarkPoolIndex, hit.point + n * markOffset, Quaternion::LookRotation(n * -1.0f));
    // Without this index, a mark still at the default -1 would only deactivate itself instead of
    // going back to the pool.
    if (mark)
        if (auto* m = mark->GetComponent<BulletMark>()) m->objectPoolIndex = bulletMarkPoolIndex;
}

void WeaponEffects::BulletTracers(Vector3 direction, Vector3 position, float tracerDist, float tracerDistSwim,
                                  bool /*isPlayer*/, bool underWater) {
    // A direction of almost zero length cannot be normalized or turned into a rotation, so no
    // tracer is spawned.
    if (tracerPoolIndex < 0 || direction.sqrMagnitude() < 1e-8f) return;
    Vector3 d = direction.normalized();
    GameObject* tracer =
        Spawn(tracerPoolIndex, position + d * (underWater ? tracerDistSwim : tracerDist), Quaternion::LookRotation(d));
    // The tracer needs its entry index for the same reason as a mark.
    if (tracer)
        if (auto* t = tracer->GetComponent<TracerObject>()) t->objectPoolIndex = tracerPoolIndex;
}
