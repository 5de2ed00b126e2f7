#pragma once
// CrosshairTint: the crosshair turns red while the view rests on a body (an object
// tagged "Flesh" within `range`), white otherwise. It sits on the crosshair and tints
// every image of it; one ray from the main camera a frame, after the weapons moved.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

class CameraControl;

class CrosshairTint : public eng::Component {
public:
    CrosshairTint() { SetPhases(eng::Phase::LateUpdate); }

    float range = 1000.0f;
    // Everything but ignore-raycast, the player's own colliders and water.
    int rayMask = ~((1 << 2) | (1 << 11) | (1 << 18) | (1 << 20));
    eng::Color onTarget{1, 0, 0, 1};
    eng::Color offTarget{1, 1, 1, 1};

    bool onFlesh() const { return onFlesh_; }

    static void Reflect(eng::TypeBuilder<CrosshairTint>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
    std::vector<eng::Handle<eng::UIImage>> images_;
    std::vector<float> alphas_;  // each image keeps its own alpha
    eng::Handle<CameraControl> camera_;
    bool onFlesh_ = false;
};
