/*
 * Takes a pooled grenade from spawn to blast: OnEnable resets the fuse, Update counts it up, and
 * when it runs out the grenade explodes once and is recycled. The reset matters because the same
 * object can be thrown again with old values in it.
 */
#include "game/props/GrenadeObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/props/ObjectPool.h"

using namespace eng;

GrenadeObject::GrenadeObject() { SetPhases(Phase::Update); }

void GrenadeObject::Reflect(TypeBuilder<GrenadeObject>& t) {
    t.Field("fuseTimeAmt", &GrenadeObject::fuseTimeAmt)
        .Field("byPlayer", &GrenadeObject::byPlayer)
        .Field("bounceSound", &GrenadeObject::bounceSound)
        .Field("bounceSoundSpeed", &GrenadeObject::bounceSoundSpeed);
    ReflectBlast(t, &GrenadeObject::blast);
}

void GrenadeObject::OnEnable() {
    elapsed_ = 0.0f;
    exploded_ = false;
    blast.ResolveEffect();  // a cheap look through the pool's few entries, once it finds one
}

void GrenadeObject::OnCollisionEnter(const Collision& collision) {
    if (exploded_ || !bounceSound || collision.relativeVelocity.magnitude() < bounceSoundSpeed) return;
    if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(bounceSound);
}

void GrenadeObject::Update() {
    if (exploded_) return;
    elapsed_ += Time::deltaTime();
    // The limit is read afresh each frame, so a fuse time set after the spawn still counts.
    if (elapsed_ < fuseTimeAmt) return;
    exploded_ = true;
    Explode(blast, transform()->position(), {nullptr, byPlayer, gameObject()});
    // Without a pool the object is only switched off; enabling it again restarts the fuse.
    if (ObjectPool::instance) ObjectPool::instance->Recycle(gameObject());
    else gameObject()->SetActive(false);
}
