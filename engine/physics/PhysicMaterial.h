#pragma once
// Surface properties of a collider and how two of them combine at a contact.
namespace eng {

// The numeric order is the priority: when two colliders ask for different rules, the
// higher one wins (Average < Minimum < Multiply < Maximum), so an ice floor set to
// Minimum stays slippery under any boot.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    float dynamicFriction = 0.6f;  // while sliding
    float staticFriction = 0.6f;   // while (nearly) at rest on the surface
    float bounciness = 0.0f;       // 0 = no bounce, 1 = keeps all its speed
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    bool operator==(const PhysicMaterial&) const = default;

    static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
        PhysicMaterialCombine rule = static_cast<int>(ruleA) > static_cast<int>(ruleB) ? ruleA : ruleB;
        switch (rule) {
            case PhysicMaterialCombine::Minimum: return a < b ? a : b;
            case PhysicMaterialCombine::Multiply: return a * b;
            case PhysicMaterialCombine::Maximum: return a > b ? a : b;
            case PhysicMaterialCombine::Average: break;
        }
        return (a + b) * 0.5f;
    }
};

}  // namespace eng
