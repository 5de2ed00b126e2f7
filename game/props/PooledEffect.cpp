/*
 * Times one spawn of an effect. Awake records the lights' set intensities, OnEnable restores them
 * and zeroes the age, and Update dims the lights and finally puts the object away, through the
 * pool when there is one. The two light lists run in parallel.
 */
#include "game/props/PooledEffect.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "game/props/ObjectPool.h"

using namespace eng;

PooledEffect::PooledEffect() { SetPhases(Phase::Update); }

void PooledEffect::Reflect(TypeBuilder<PooledEffect>& t) {
    t.Field("lifetime", &PooledEffect::lifetime).Field("lightFadeTime", &PooledEffect::lightFadeTime);
}

void PooledEffect::Awake() {
    lights_ = gameObject()->GetComponentsInChildren<Light>(true);
    for (Light* l : lights_) intensities_.push_back(l->intensity);
}

void PooledEffect::OnEnable() {
    age_ = 0.0f;
    for (size_t i = 0; i < lights_.size(); ++i) {
        lights_[i]->intensity = intensities_[i];
        lights_[i]->SetEnabled(true);
    }
}

void PooledEffect::Update() {
    age_ += Time::deltaTime();
    // At 0.3 s of a 0.6 s fade half the light is left; a fade time of 0 puts the lights out at the
    // first update.
    float left = lightFadeTime > 0.0f ? 1.0f - age_ / lightFadeTime : 0.0f;
    for (size_t i = 0; i < lights_.size(); ++i) {
        lights_[i]->intensity = intensities_[i] * std::max(0.0f, left);
        if (left <= 0.0f && lights_[i]->enabled()) lights_[i]->SetEnabled(false);
    }
    if (age_ < lifetime) return;
    if (ObjectPool::instance) ObjectPool::instance->Recycle(gameObject());
    else gameObject()->SetActive(false);
}
