#pragma once
// Entry of the start scene: opens the first loading screen.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class StartScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<StartScene>&) {}

protected:
    void Start() override;
};
