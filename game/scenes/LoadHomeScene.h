#pragma once
// Entry of a loading scene that leads to "MainScene" instead of the mission.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class LoadHomeScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<LoadHomeScene>&) {}

protected:
    void Start() override;
};
