#pragma once
// The rig controller's shared face: which rig the player is on. The HUD reads it when the
// map closes to bring back the right controls; rig switching writes it.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class PlayerController : public eng::Component {
public:
    static inline PlayerController* instance = nullptr;
    bool isShootingMode = true;  // true on foot, false on the motorbike

    static void Reflect(eng::TypeBuilder<PlayerController>& t);

protected:
    void Awake() override { instance = this; }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
