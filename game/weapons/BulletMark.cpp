/*
 * Ages a decal each frame, fades it after its full-colour time and then gives it back. Pooled
 * objects are reused, so Awake records the original alpha once and OnEnable restores it for each
 * new use.
 */
#include "game/weapons/BulletMark.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/ObjectPool.h"

using namespace eng;

void BulletMark::Reflect(TypeBuilder<BulletMark>& t) {
    t.Field("markDuration", &BulletMark::markDuration)
        .Field("fadeDuration", &BulletMark::fadeDuration)
        .Field("objectPoolIndex", &BulletMark::objectPoolIndex);
}

BulletMark::BulletMark() { SetPhases(Phase::Update); }

void BulletMark::Awake() {
    renderer_ = gameObject()->GetComponent<MeshRenderer>();
    if (renderer_) startAlpha_ = renderer_->color.a;
}

void BulletMark::OnEnable() {
    age_ = 0;
    if (renderer_) renderer_->color.a = startAlpha_;
}

void BulletMark::Update() {
    age_ += Time::deltaTime();
    if (age_ < markDuration) return;
    // With the defaults of 8 and 2 seconds, age 9 gives t = 0.5 and half the starting alpha. A
    // fadeDuration of zero skips the fade and avoids dividing by zero.
    float t = fadeDuration > 0 ? (age_ - markDuration) / fadeDuration : 1.0f;
    if (t < 1.0f) {
        if (renderer_) renderer_->color.a = startAlpha_ * (1.0f - t);
        return;
    }
    if (objectPoolIndex >= 0 && ObjectPool::instance)
        ObjectPool::instance->RecyclePooledObj(objectPoolIndex, gameObject());
    else
        gameObject()->SetActive(false);
}
