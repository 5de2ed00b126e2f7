#pragma once
// A prop that explodes when damaged enough: the red barrel, a gas canister.
//
// Damage (a shot, a blast, an NPC's stray bullet) lowers `hitPoints`; at 0 the prop is
// armed and goes off `detonationDelay` seconds later, never inside the call that armed
// it. The blast is the doing of whoever armed it: a barrel an NPC's bullet set off hurts
// no civilian on the player's account. So a blast that reaches a neighbouring barrel arms it, and that one goes off a
// moment later (the chain ripples down a row of barrels), each barrel exactly once, and
// two barrels can never set each other off in a loop. On going off it runs the shared
// blast (Explosion.h) from its centre and switches its object off.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/props/Explosion.h"

class ExplosiveObject : public eng::Component {
public:
    ExplosiveObject();

    float hitPoints = 20.0f;
    float detonationDelay = 0.2f;
    Blast blast;

    // Damage from the player's side (shots, the player's blasts).
    void ApplyDamage(float damage);
    // Damage from either side: NPC shots and blasts pass false.
    void ApplyDamage(float damage, bool byPlayer);
    bool OnMessage(std::string_view message, const std::any& argument) override;
    bool armed() const { return armed_; }
    bool exploded() const { return exploded_; }
    bool armedByPlayer() const { return byPlayer_; }

    static void Reflect(eng::TypeBuilder<ExplosiveObject>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Detonate();

    bool armed_ = false;
    bool exploded_ = false;
    bool byPlayer_ = true;
    float armedTime_ = 0.0f;
};
