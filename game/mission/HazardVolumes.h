#pragma once
// Volumes of the mission scene that end or hurt whoever is inside them.
//
//   GameOverTrigger        under the edges of the map: the player falling in fails the
//                          mission with "You fall from environment" (every entry again)
//   InstantDeathCollider   a pit: the player dies (even when invulnerable, unless
//                          killInvulnerable is off); any other body is switched off
//   DamageZone             fire or live wires: whoever stays inside takes `damage` every
//                          `delay` seconds; the player and NPCs share one clock, so a
//                          tick on either delays the next tick on both
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

class FPSPlayer;

class GameOverTrigger : public eng::Component {
public:
    static constexpr const char* kReason = "You fall from environment";
    void OnTriggerEnter(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<GameOverTrigger>&) {}
};

class InstantDeathCollider : public eng::Component {
public:
    bool killInvulnerable = true;
    void OnTriggerEnter(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<InstantDeathCollider>& t);
};

class DamageZone : public eng::Component {
public:
    static constexpr int kNpcLayer = 13;

    float damage = 1.0f;   // per tick
    float delay = 1.75f;   // seconds between ticks

    void OnTriggerStay(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<DamageZone>& t);

protected:
    void Start() override;

private:
    float damageTime = 0.0f;  // no tick before this game time
    eng::Handle<FPSPlayer> FPSPlayerComponent;
};
