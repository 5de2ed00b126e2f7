/*
 * Sets off a mine by two routes, a collider entering its trigger or damage using up its hit
 * points, which meet in Trigger. Trigger starts a countdown in fuse_ that Update runs down before
 * calling Detonate. triggered_ marks a running fuse, exploded_ a spent mine.
 */
#include "game/props/MineExplosion.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/props/DamageMessage.h"

using namespace eng;

bool MineExplosion::OnMessage(std::string_view message, const std::any& argument) {
    float damage = 0.0f;
    if (!DamageFromMessage(message, argument, damage)) return false;
    ApplyDamage(damage);
    return true;
}

MineExplosion::MineExplosion() { SetPhases(Phase::Update); }

void MineExplosion::Reflect(TypeBuilder<MineExplosion>& t) {
    t.Field("hitPoints", &MineExplosion::hitPoints)
        .Field("triggerDelay", &MineExplosion::triggerDelay)
        .Field("triggerMask", &MineExplosion::triggerMask)
        .Field("clickSound", &MineExplosion::clickSound);
    ReflectBlast(t, &MineExplosion::blast);
}

void MineExplosion::ApplyDamage(float damage) { ApplyDamage(damage, true); }

void MineExplosion::ApplyDamage(float damage, bool byPlayer) {
    // Tests exploded_ and not triggered_, so a mine that is already clicking can still be shot.
    if (exploded_ || damage <= 0.0f) return;
    hitPoints -= damage;
    if (hitPoints > 0.0f) return;
    hitPoints = 0.0f;
    // Shot or caught in a blast: no click, it goes off on the next frame.
    Trigger(0.0f, byPlayer);
}

void MineExplosion::OnTriggerEnter(Collider* other) {
    if (triggered_ || !other || !isActiveAndEnabled()) return;
    int layer = other->gameObject()->layer;
    // The range check comes first because shifting an int by a negative amount or by more than 31
    // is undefined.
    if (layer < 0 || layer > 31 || !(triggerMask & (1 << layer))) return;
    if (clickSound)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(clickSound);
    Trigger(triggerDelay, other->gameObject()->CompareTag("Player") || layer == 11 || layer == 20);
}

void MineExplosion::Trigger(float delay, bool byPlayer) {
    if (triggered_) {
        // The fuse can only get shorter: with 0.2 s left, a delay of 0 wins and the next Update
        // detonates. The credit stays with whoever triggered it first.
        fuse_ = std::min(fuse_, delay);  // a shot at a clicking mine sets it off at once
        return;
    }
    triggered_ = true;
    byPlayer_ = byPlayer;
    fuse_ = delay;
    // If Start has not run yet, it enables the phase itself from triggered_.
    if (hasStarted()) SetPhaseEnabled(Phase::Update, true);
}

void MineExplosion::Start() {
    blast.ResolveEffect();
    SetPhaseEnabled(Phase::Update, triggered_);  // a mine waiting costs the frame nothing
}

void MineExplosion::Update() {
    if (!triggered_ || exploded_) return;
    fuse_ -= Time::deltaTime();
    if (fuse_ <= 0.0f) Detonate();
}

void MineExplosion::Detonate() {
    exploded_ = true;
    Explode(blast, transform()->position(), {nullptr, byPlayer_, gameObject()});
    gameObject()->SetActive(false);
}
