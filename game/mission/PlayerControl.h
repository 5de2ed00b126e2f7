#pragma once
// PlayerControl: a plain walker for an object moved by its transform (no rigid body): the
// keyboard's or gamepad's "Vertical" and "Horizontal" axes walk it along its own forward
// and right at `speed` units a second, left shift held runs at `run` times that, and a ray
// straight down ahead of it keeps its feet (its origin) on the ground. It reads the devices
// only, never the on-screen controls.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

class PlayerControl : public eng::Component {
public:
    float speed = 10.0f;
    float walk = 1.0f;  // the walking speed, taken from `speed` at start
    float run = 1.5f;   // the running speed's multiple of `walk`
    float probeAhead = 2.0f;
    int groundMask = ~(1 << 2);

    PlayerControl() { SetPhases(eng::Phase::Update); }

    static void Reflect(eng::TypeBuilder<PlayerControl>& t);

protected:
    void Start() override { walk = speed; }
    void Update() override;
};
