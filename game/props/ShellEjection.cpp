/*
 * Ages a shell from the moment it is enabled and puts it away once shellDuration is reached,
 * through the pool when there is one. OnEnable resets the age and the landing flag, since the same
 * object serves for shell after shell.
 */
#include "game/props/ShellEjection.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "game/props/ObjectPool.h"

using namespace eng;

ShellEjection::ShellEjection() { SetPhases(Phase::Update); }

void ShellEjection::Reflect(TypeBuilder<ShellEjection>& t) {
    t.Field("shellDuration", &ShellEjection::shellDuration)
        .Field("landSound", &ShellEjection::landSound)
        .Field("landSoundSpeed", &ShellEjection::landSoundSpeed);
}

void ShellEjection::OnEnable() {
    age_ = 0.0f;
    landed_ = false;
}

// The new duration outlives this spawn: OnEnable does not restore the old one.
void ShellEjection::InitializeShell(float duration) {
    shellDuration = duration;
    age_ = 0.0f;
}

void ShellEjection::OnCollisionEnter(const Collision& collision) {
    if (landed_ || !isActiveAndEnabled()) return;
    // A touch too soft leaves landed_ unset, so a later, harder one can still sound.
    if (collision.relativeVelocity.magnitude() < landSoundSpeed) return;
    landed_ = true;
    if (landSound)
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(landSound);
}

void ShellEjection::Update() {
    age_ += Time::deltaTime();
    if (age_ < shellDuration) return;
    if (ObjectPool::instance) ObjectPool::instance->Recycle(gameObject());
    else gameObject()->SetActive(false);
}
