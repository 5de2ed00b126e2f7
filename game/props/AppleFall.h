#pragma once
// Apples that shots knock down: on a tree (the apples listed in `apples`, hanging as
// kinematic bodies) or on an apple itself (an empty list: the object's own body).
//
// `hitPoints` is how much damage the tree takes before the last apple falls; the apples
// drop in step with it (with four apples, each quarter of the damage drops one, and the
// first hit always drops at least one). A dropped apple turns into a falling body with a
// small nudge and is tagged "Usable", so a FoodPickup on it can then be picked up and
// eaten; apples still hanging cannot be reached. The tree itself never breaks.
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Rigidbody;
}

class AppleFall : public eng::Component {
public:
    float hitPoints = 30.0f;
    std::vector<eng::Handle<eng::Rigidbody>> apples;
    float dropImpulse = 0.3f;  // sideways nudge of a falling apple, N*s
    eng::AudioClip* fallSound = nullptr;

    void ApplyDamage(float damage);
    bool OnMessage(std::string_view message, const std::any& argument) override;
    int fallen() const { return fallen_; }

    static void Reflect(eng::TypeBuilder<AppleFall>& t);

protected:
    void Awake() override;

private:
    void Drop(eng::Rigidbody* apple);

    float startHitPoints_ = 0.0f;
    int fallen_ = 0;
};
