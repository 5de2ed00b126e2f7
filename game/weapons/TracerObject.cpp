/*
 * Moves a streak forward each frame until its lifetime ends, then recycles or deactivates it.
 * OnEnable restarts the age, since a pooled tracer is used again.
 */
#include "game/weapons/TracerObject.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/props/ObjectPool.h"

using namespace eng;

void TracerObject::Reflect(TypeBuilder<TracerObject>& t) {
    t.Field("speed", &TracerObject::speed)
        .Field("lifetime", &TracerObject::lifetime)
        .Field("objectPoolIndex", &TracerObject::objectPoolIndex);
}

TracerObject::TracerObject() { SetPhases(Phase::Update); }

void TracerObject::OnEnable() { age_ = 0; }

void TracerObject::Update() {
    float dt = Time::deltaTime();
    age_ += dt;
    if (age_ >= lifetime) {
        if (objectPoolIndex >= 0 && ObjectPool::instance)
            ObjectPool::instance->RecyclePooledObj(objectPoolIndex, gameObject());
        else
            gameObject()->SetActive(false);
        return;
    }
    Transform* t = transform();
    // Scaling by dt keeps the speed independent of frame rate. At the defaults, 250 units per
    // second for 0.12 seconds covers roughly 30 units.
    t->SetPosition(t->position() + t->forward() * (speed * dt));
}
