#pragma once
// Turns its object at a steady rate (degrees per second about each local axis), in game time.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

namespace eng {

class Spinner : public Component {
public:
    Spinner() { SetPhases(Phase::Update); }
    Vector3 degreesPerSecond{0, 45, 0};
    static void Reflect(TypeBuilder<Spinner>& t);

protected:
    void Update() override;
};

}  // namespace eng
