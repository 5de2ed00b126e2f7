#pragma once
// A spent cartridge thrown out of a weapon: a small body from the object pool. The weapon
// spawns it, pushes it and calls InitializeShell with how long it may lie; it clinks once
// when it first lands and goes back to its pool entry when its time is up, so automatic
// fire recycles the same few shells.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

class ShellEjection : public eng::Component {
public:
    ShellEjection();

    float shellDuration = 5.0f;
    eng::AudioClip* landSound = nullptr;
    float landSoundSpeed = 0.5f;  // slower touches (rolling, resting) make no sound

    void InitializeShell(float duration);
    float age() const { return age_; }

    void OnCollisionEnter(const eng::Collision& collision) override;
    static void Reflect(eng::TypeBuilder<ShellEjection>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0.0f;
    bool landed_ = false;
};
