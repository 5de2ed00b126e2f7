#pragma once
// A one-off effect taken from the object pool (an explosion, a puff of debris dust): each
// spawn plays it afresh, its lights flash at their set intensity and fade to nothing over
// `lightFadeTime`, and after `lifetime` it goes back to its pool entry. The particles and
// the sound (an AudioSource that plays when enabled) restart by themselves.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace eng {
class Light;
}

class PooledEffect : public eng::Component {
public:
    PooledEffect();

    float lifetime = 3.0f;
    float lightFadeTime = 0.6f;

    static void Reflect(eng::TypeBuilder<PooledEffect>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<eng::Light*> lights_;  // on this object and its children: live as long as it does
    std::vector<float> intensities_;
    float age_ = 0.0f;
};
