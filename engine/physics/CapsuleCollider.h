#pragma once
// A capsule (a cylinder with half-sphere caps) along one local axis.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
public:
    ShapeType shapeType() const override { return ShapeType::Capsule; }
    float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value; ShapeChanged(); }
    // Full height including both caps; never less than twice the radius in effect.
    float height() const { return height_; }
    void SetHeight(float value) { height_ = value; ShapeChanged(); }
    // The axis the capsule runs along: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int value) { direction_ = value; ShapeChanged(); }

    static void Reflect(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
