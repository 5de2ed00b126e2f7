/*
 * Wears a prop down by damage, swaps it for its ready-made debris, and later puts the debris away.
 * Messages and direct calls both go through ApplyDamage, which runs Break once the hit points are
 * gone. From then on broken_ refuses further damage and lets Update count the debris lifetime.
 * After Start, the Update phase is on only from the break until that cleanup.
 */
#include "game/props/BreakableObject.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/DamageMessage.h"
#include "game/props/ObjectPool.h"

using namespace eng;

bool BreakableObject::OnMessage(std::string_view message, const std::any& argument) {
    float damage = 0.0f;
    if (!DamageFromMessage(message, argument, damage)) return false;
    ApplyDamage(damage);
    return true;
}

BreakableObject::BreakableObject() { SetPhases(Phase::Update); }

void BreakableObject::Reflect(TypeBuilder<BreakableObject>& t) {
    t.Field("hitPoints", &BreakableObject::hitPoints)
        .Field("debrisObj", &BreakableObject::debrisObj)
        .Field("breakForce", &BreakableObject::breakForce)
        .Field("debrisLifetime", &BreakableObject::debrisLifetime)
        .Field("breakEffectPoolIndex", &BreakableObject::breakEffectPoolIndex)
        .Field("breakSound", &BreakableObject::breakSound);
}

void BreakableObject::ApplyDamage(float damage) {
    // A negative amount would otherwise add hit points.
    if (broken_ || damage <= 0.0f) return;
    hitPoints -= damage;
    if (hitPoints <= 0.0f) Break();
}

void BreakableObject::Break() {
    broken_ = true;
    hitPoints = 0.0f;
    // A prop broken before its Start leaves the phase alone here; Start then reads broken_ and
    // switches it on, so the debris is still timed.
    if (hasStarted()) SetPhaseEnabled(Phase::Update, true);
    Vector3 centre = transform()->position();
    // The prop's own look and shape go; its object stays, so handles to it stay good and
    // the sound can play from it.
    for (auto& c : gameObject()->components()) {
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) r->SetEnabled(false);
        if (auto* col = dynamic_cast<Collider*>(c.get())) col->SetEnabled(false);
    }
    if (ObjectPool::instance && breakEffectPoolIndex >= 0)
        ObjectPool::instance->SpawnPooledObj(breakEffectPoolIndex, centre, Quaternion::identity());
    if (breakSound)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(breakSound);
    if (GameObject* debris = debrisObj.get()) {
        debris->SetActive(true);
        for (Rigidbody* piece : debris->GetComponentsInChildren<Rigidbody>()) {
            Vector3 out = piece->transform()->position() - centre;
            // A piece within 0.001 units of the centre (squared length up to 1e-6) has no usable
            // direction, so it gets a random one.
            out = out.sqrMagnitude() > 1e-6f ? out.normalized() : Random::onUnitSphere();
            // Lifts and scatters the direction, then restores unit length so each piece's impulse
            // is exactly breakForce. Before the scatter, (1, 0, 0) becomes (1, 0.5, 0), then about
            // (0.89, 0.45, 0).
            out = (out + Vector3::up() * 0.5f + Random::insideUnitSphere() * 0.3f).normalized();
            piece->AddForce(out * breakForce, ForceMode::Impulse);
            piece->AddTorque(Random::insideUnitSphere() * breakForce * 0.2f, ForceMode::Impulse);
        }
    }
}

// Whole prop the frame never walks it; only its debris's lifetime needs the clock.
void BreakableObject::Start() { SetPhaseEnabled(Phase::Update, broken_); }

void BreakableObject::Update() {
    if (!broken_) return;
    debrisAge_ += Time::deltaTime();
    if (debrisAge_ < debrisLifetime) return;
    if (GameObject* debris = debrisObj.get()) debris->SetActive(false);
    SetPhaseEnabled(Phase::Update, false);
}
