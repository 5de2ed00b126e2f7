#pragma once
// An axis-aligned box in the object's local space.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
public:
    ShapeType shapeType() const override { return ShapeType::Box; }
    // Full edge lengths before scale.
    Vector3 size() const { return size_; }
    void SetSize(Vector3 value) { size_ = value; ShapeChanged(); }

    static void Reflect(TypeBuilder<BoxCollider>& t);

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace eng
