/*
 * Counts damage down to an armed state, then runs the shared blast from Update once the delay is
 * over. ApplyDamage only sets state and wakes Update; armed_ refuses further damage and exploded_
 * a second blast.
 */
#include "game/props/ExplosiveObject.h"

#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/props/DamageMessage.h"

using namespace eng;

bool ExplosiveObject::OnMessage(std::string_view message, const std::any& argument) {
    float damage = 0.0f;
    if (!DamageFromMessage(message, argument, damage)) return false;
    ApplyDamage(damage);
    return true;
}

ExplosiveObject::ExplosiveObject() { SetPhases(Phase::Update); }

void ExplosiveObject::Reflect(TypeBuilder<ExplosiveObject>& t) {
    t.Field("hitPoints", &ExplosiveObject::hitPoints)
        .Field("detonationDelay", &ExplosiveObject::detonationDelay);
    ReflectBlast(t, &ExplosiveObject::blast);
}

// Messages come through here too, so a scripted hit counts as the player's.
void ExplosiveObject::ApplyDamage(float damage) { ApplyDamage(damage, true); }

void ExplosiveObject::ApplyDamage(float damage, bool byPlayer) {
    if (armed_ || damage <= 0.0f) return;
    hitPoints -= damage;
    if (hitPoints > 0.0f) return;
    hitPoints = 0.0f;
    armed_ = true;
    // The hit that empties the hit points decides the credit: with the default 20, 15 from the
    // player and then 5 from an NPC makes it the NPC's blast.
    byPlayer_ = byPlayer;
    armedTime_ = 0.0f;
    if (hasStarted()) SetPhaseEnabled(Phase::Update, true);
}

void ExplosiveObject::Start() {
    blast.ResolveEffect();
    SetPhaseEnabled(Phase::Update, armed_);  // a barrel at rest costs the frame nothing
}

void ExplosiveObject::Update() {
    if (!armed_ || exploded_) return;
    armedTime_ += Time::deltaTime();
    if (armedTime_ >= detonationDelay) Detonate();
}

void ExplosiveObject::Detonate() {
    exploded_ = true;
    Explode(blast, transform()->position(), {nullptr, byPlayer_, gameObject()});
    gameObject()->SetActive(false);
}
