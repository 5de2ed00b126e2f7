#pragma once
// MovingPlatform: a kinematic body that travels back and forth between its start and
// start + travel, pausing at each end. A player standing on it rides along.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
}

class MovingPlatform : public eng::Component {
public:
    MovingPlatform() { SetPhases(eng::Phase::FixedUpdate); }

    eng::Vector3 travel{0, 3, 0};  // world offset of the far end
    float speed = 1.5f;            // units per second
    float pauseTime = 1.0f;        // seconds at each end

    void OnCollisionStay(const eng::Collision& collision) override;
    void OnCollisionExit(const eng::Collision& collision) override;
    static void Reflect(eng::TypeBuilder<MovingPlatform>& t);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    eng::Handle<eng::Rigidbody> body_;
    eng::Vector3 start_{};
    float along_ = 0.0f;  // 0 at the start, 1 at the far end
    int direction_ = 1;
    float waitUntil_ = 0.0f;
};
