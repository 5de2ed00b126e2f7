/*
 * Drops apples in step with the damage taken. Awake freezes the listed bodies, a damage message
 * reaches ApplyDamage through OnMessage, and Drop releases bodies in list order, with fallen_
 * marking the next one.
 */
#include "game/props/AppleFall.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/DamageMessage.h"

using namespace eng;

bool AppleFall::OnMessage(std::string_view message, const std::any& argument) {
    float damage = 0.0f;
    if (!DamageFromMessage(message, argument, damage)) return false;
    ApplyDamage(damage);
    return true;
}

void AppleFall::Reflect(TypeBuilder<AppleFall>& t) {
    t.Field("hitPoints", &AppleFall::hitPoints)
        .Field("apples", &AppleFall::apples)
        .Field("dropImpulse", &AppleFall::dropImpulse)
        .Field("fallSound", &AppleFall::fallSound);
}

void AppleFall::Awake() {
    // Full health is the base for the share lost, so it is taken before any hit lowers hitPoints.
    startHitPoints_ = hitPoints;
    if (apples.empty())
        if (auto* own = GetComponent<Rigidbody>()) apples.push_back(own);
    // Hanging apples wait, held still, until a hit shakes them loose.
    for (auto& a : apples)
        if (Rigidbody* rb = a.get()) {
            rb->SetIsKinematic(true);
            rb->SetUseGravity(false);
        }
}

void AppleFall::ApplyDamage(float damage) {
    if (damage <= 0.0f || hitPoints <= 0.0f) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
    int n = int(apples.size());
    float lost = startHitPoints_ > 0.0f ? 1.0f - hitPoints / startHitPoints_ : 1.0f;
    // With 3 apples and 30 points, a hit of 10 loses a third, so 1 is due; the small subtraction
    // keeps float error from rounding that up to 2. The floor of 1 makes even the lightest first
    // hit drop something.
    int due = std::max(1, int(std::ceil(lost * float(n) - 1e-4f)));
    while (fallen_ < std::min(due, n)) Drop(apples[size_t(fallen_++)].get());
}

void AppleFall::Drop(Rigidbody* apple) {
    // An empty slot still counts as fallen, as the caller has already moved past it.
    if (!apple) return;
    apple->SetIsKinematic(false);
    apple->SetUseGravity(true);
    Vector2 side = Random::insideUnitCircle() * dropImpulse;
    apple->AddForce({side.x, 0.0f, side.y}, ForceMode::Impulse);
    apple->gameObject()->tag = "Usable";
    if (fallSound)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(fallSound);
}
