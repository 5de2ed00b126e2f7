#pragma once
// A land mine: a flat plate with a trigger volume above it.
//
// Someone stepping into the trigger (the player, an NPC, a vehicle: any collider on
// `triggerMask`) makes it click; it goes off `triggerDelay` seconds later, enough to
// hear the click and too little to step off. A shot or a blast reaching it lowers its
// `hitPoints`; at 0 it goes off at once on the next frame. Either way it goes off once:
// the shared blast from its centre (the doing of the player unless an NPC stepped on it
// or set it off), then its object switches off.
#include "engine/audio/AudioClipField.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "game/props/Explosion.h"

class MineExplosion : public eng::Component {
public:
    MineExplosion();

    float hitPoints = 10.0f;
    float triggerDelay = 0.35f;
    // The player's colliders (11, 20) and NPC body parts (13).
    int triggerMask = (1 << 11) | (1 << 20) | (1 << 13);
    eng::AudioClip* clickSound = nullptr;
    Blast blast;

    // Damage from the player's side (shots, the player's blasts).
    void ApplyDamage(float damage);
    // Damage from either side: NPC shots and blasts pass false.
    void ApplyDamage(float damage, bool byPlayer);
    bool OnMessage(std::string_view message, const std::any& argument) override;
    bool triggered() const { return triggered_; }
    bool exploded() const { return exploded_; }

    void OnTriggerEnter(eng::Collider* other) override;
    static void Reflect(eng::TypeBuilder<MineExplosion>& t);

protected:
    void Start() override;
    void Update() override;

private:
    void Trigger(float delay, bool byPlayer);
    void Detonate();

    bool triggered_ = false;
    bool exploded_ = false;
    bool byPlayer_ = true;
    float fuse_ = 0.0f;
};
