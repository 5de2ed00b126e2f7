#pragma once
// MinimapCamera: holds the Camera on its object straight above a target, looking down,
// for a top-down map (make the camera orthographic; its size is the map's scale). With
// rotateWithTarget the map turns so that the target's heading points up; otherwise north
// (+Z) stays up. Without a target the camera stays where it was put (a whole-level map).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {

template <class C> class TypeBuilder;
class Transform;

class MinimapCamera : public Component {
public:
    Handle<Transform> target;
    float height = 60.0f;  // above the target
    bool rotateWithTarget = false;

    MinimapCamera() { SetPhases(Phase::LateUpdate); }

    // Places the camera over the target now (map views call it before placing icons, so
    // icons and map move in the same frame).
    void Follow();

    static void Reflect(TypeBuilder<MinimapCamera>& t);

protected:
    void LateUpdate() override { Follow(); }
};

}  // namespace eng
