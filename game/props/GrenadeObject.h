#pragma once
// A thrown frag grenade: a body from the object pool that the grenade weapon launches.
// Its fuse starts when it is spawned; the weapon then sets `fuseTimeAmt` (holding the
// throw longer shortens it). It bounces (a knock on each hard bounce), and when the fuse
// is out it runs the shared blast (Explosion.h) where it lies and goes back to its pool
// entry.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/props/Explosion.h"

class GrenadeObject : public eng::Component {
public:
    GrenadeObject();

    float fuseTimeAmt = 2.2f;
    bool byPlayer = true;
    eng::AudioClip* bounceSound = nullptr;
    float bounceSoundSpeed = 1.5f;
    Blast blast;

    float fuseElapsed() const { return elapsed_; }
    bool exploded() const { return exploded_; }

    void OnCollisionEnter(const eng::Collision& collision) override;
    static void Reflect(eng::TypeBuilder<GrenadeObject>& t);

protected:
    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0.0f;
    bool exploded_ = false;
};
