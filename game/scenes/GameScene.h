#pragma once
// Entry of the mission scene: opens the HUD strip and reports the mission start.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class GameScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<GameScene>&) {}

protected:
    void Awake() override;
    void Start() override;
};
