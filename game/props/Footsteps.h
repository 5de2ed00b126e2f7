#pragma once
// Footsteps: the player's steps, a sound set for each ground tag ("Dirt", "Wood",
// "Metal", "Stone", and "Water" while wading). A step sounds every stepLength units
// walked on the ground; the ground's landing clip becomes the walker's.
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class AudioSource;
}
class FPSRigidBodyWalker;

struct FootstepSet {
    std::vector<eng::AudioClip*> steps;
    eng::AudioClip* land = nullptr;
};

class Footsteps : public eng::Component {
public:
    Footsteps() { SetPhases(eng::Phase::Update); }

    std::vector<eng::AudioClip*> dirtSteps, woodSteps, metalSteps, stoneSteps, waterSteps;
    eng::AudioClip* dirtLand = nullptr;
    eng::AudioClip* woodLand = nullptr;
    eng::AudioClip* metalLand = nullptr;
    eng::AudioClip* stoneLand = nullptr;
    eng::AudioClip* waterLand = nullptr;
    float stepLength = 1.8f;  // units walked per step
    float volume = 0.6f;

    static void Reflect(eng::TypeBuilder<Footsteps>& t);

protected:
    void Start() override;
    void Update() override;

private:
    eng::Handle<FPSRigidBodyWalker> walker_;
    eng::Handle<eng::AudioSource> source_;
    eng::Vector3 last_{};
    float walked_ = 0.0f;
};
