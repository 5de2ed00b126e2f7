#pragma once
// A prop that shots and blasts break: a crate, a crate stack, a window.
//
// The object carries its collider and look itself (so a shot's hit object is the
// breakable), and a pre-made debris object as an inactive child: pieces with bodies.
// Damage lowers `hitPoints`; at 0 the prop breaks exactly once: its own renderers and
// colliders switch off, the debris is let go where the prop stood (pieces flung
// outwards by `breakForce`, away from the last hit when it came from one side), an
// optional effect comes from the pool and the break sound plays. The pieces lie for
// `debrisLifetime` seconds and are then put away (deactivated), so a street full of
// broken crates costs nothing later. Nothing is created when it breaks.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BreakableObject : public eng::Component {
public:
    BreakableObject();

    float hitPoints = 40.0f;
    eng::Handle<eng::GameObject> debrisObj;  // inactive child with the pieces
    float breakForce = 3.0f;                 // impulse of each piece, N*s
    float debrisLifetime = 12.0f;
    int breakEffectPoolIndex = -1;
    eng::AudioClip* breakSound = nullptr;

    void ApplyDamage(float damage);
    bool OnMessage(std::string_view message, const std::any& argument) override;
    bool broken() const { return broken_; }

    static void Reflect(eng::TypeBuilder<BreakableObject>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Break();

    bool broken_ = false;
    float debrisAge_ = 0.0f;
};
