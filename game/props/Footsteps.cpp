/*
 * Update picks a clip set from the walker's water flag and ground tag, passes its landing clip on,
 * then adds up horizontal distance until a step is due. Start must run first to find the walker
 * and the starting position. Without an audio source the landing clip is still passed on, but no
 * step sounds.
 */
#include "game/props/Footsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/player/FPSRigidBodyWalker.h"

using namespace eng;

void Footsteps::Start() {
    walker_ = GetComponent<FPSRigidBodyWalker>();
    source_ = GetComponent<AudioSource>();
    last_ = transform()->position();
}

void Footsteps::Update() {
    if (!walker_) return;
    const FPSRigidBodyWalker& w = *walker_;
    // Stone serves when there is no ground object or its tag is not tested below. Water goes
    // before the ground's tag.
    const std::vector<AudioClip*>* steps = &stoneSteps;
    AudioClip* land = stoneLand;
    GameObject* ground = w.groundObject.get();
    if (w.inWater) {
        steps = &waterSteps;
        land = waterLand;
    } else if (ground && ground->CompareTag("Dirt")) {
        steps = &dirtSteps;
        land = dirtLand;
    } else if (ground && ground->CompareTag("Wood")) {
        steps = &woodSteps;
        land = woodLand;
    } else if (ground && ground->CompareTag("Metal")) {
        steps = &metalSteps;
        land = metalLand;
    }
    if (land) walker_->landfx = land;

    Vector3 p = transform()->position();
    Vector3 d = p - last_;
    // Stored before the early return, so distance covered in the air or while swimming is not
    // counted later.
    last_ = p;
    d.y = 0;
    if (!(w.grounded || w.inWater) || !w.moving || w.swimming) return;
    walked_ += d.magnitude();
    if (walked_ < stepLength) return;
    // The excess is dropped: at 0.5 units a frame and stepLength 1.8, the fourth frame reaches 2.0
    // and the count starts again from 0.
    walked_ = 0.0f;
    if (steps->empty() || !source_) return;
    AudioClip* clip = (*steps)[Random::Range(0, static_cast<int>(steps->size()))];
    if (clip) source_->PlayOneShot(clip, volume);
}

void Footsteps::Reflect(TypeBuilder<Footsteps>& t) {
    t.Field("dirtSteps", &Footsteps::dirtSteps)
        .Field("woodSteps", &Footsteps::woodSteps)
        .Field("metalSteps", &Footsteps::metalSteps)
        .Field("stoneSteps", &Footsteps::stoneSteps)
        .Field("waterSteps", &Footsteps::waterSteps)
        .Field("dirtLand", &Footsteps::dirtLand)
        .Field("woodLand", &Footsteps::woodLand)
        .Field("metalLand", &Footsteps::metalLand)
        .Field("stoneLand", &Footsteps::stoneLand)
        .Field("waterLand", &Footsteps::waterLand)
        .Field("stepLength", &Footsteps::stepLength)
        .Field("volume", &Footsteps::volume);
}
