#pragma once
// LeanColliderDamage: on a player collider away from his body (the lean point), passes
// the damage an NPC's shot deals to it on to the player.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"

class FPSPlayer;

class LeanColliderDamage : public eng::Component {
public:
    void ApplyDamage(float damage);
    static void Reflect(eng::TypeBuilder<LeanColliderDamage>& t);

protected:
    void Start() override;

private:
    eng::Handle<FPSPlayer> player_;
};
