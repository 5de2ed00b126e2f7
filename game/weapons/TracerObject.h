#pragma once
// A tracer: a streak that flies along its forward axis at `speed` and goes back to its
// pool entry (`objectPoolIndex`) after `lifetime` seconds.
#include "engine/core/Component.h"

namespace eng {
template <class C> class TypeBuilder;
}

class TracerObject : public eng::Component {
public:
    float speed = 250.0f;
    float lifetime = 0.12f;
    int objectPoolIndex = -1;

    static void Reflect(eng::TypeBuilder<TracerObject>& t);
    TracerObject();

protected:
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};
