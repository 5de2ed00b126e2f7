#pragma once
// Trigger volumes that put the first-person player into a movement mode while it is
// inside them. Each reacts only to the player (the collider whose body carries the
// walker) and owns the walker flags it sets.
//
//   WaterZone                  swimming and breath: the volume's top is the surface
//   Ladder                     climbing while inside
//   EdgeClimbTrigger           pulls the player up over a ledge, then switches itself off
//   EdgeClimbTriggerActivate   arms an edge climb when the player comes near
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/physics/BoxCollider.h"

class FPSRigidBodyWalker;

// The walker of the player a collider belongs to, or null.
FPSRigidBodyWalker* PlayerWalkerOf(eng::Collider* other);

class WaterZone : public eng::Component {
public:
    void OnTriggerStay(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<WaterZone>&) {}
};

class Ladder : public eng::Component {
public:
    void OnTriggerStay(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<Ladder>&) {}
};

class EdgeClimbTrigger : public eng::Component {
public:
    float upwardPullForce = 0.3f;
    void OnTriggerStay(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<EdgeClimbTrigger>& t);
};

class EdgeClimbTriggerActivate : public eng::Component {
public:
    eng::Handle<eng::BoxCollider> triggerToActivate;
    void OnTriggerEnter(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<EdgeClimbTriggerActivate>& t);
};
