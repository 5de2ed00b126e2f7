#pragma once
// A sphere in the object's local space.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
public:
    ShapeType shapeType() const override { return ShapeType::Sphere; }
    float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value; ShapeChanged(); }

    static void Reflect(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

}  // namespace eng
