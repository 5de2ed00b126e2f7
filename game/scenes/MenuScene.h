#pragma once
// Entry of the menu scene: opens the hub and tells the host the menu is up.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class MenuScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<MenuScene>&) {}

protected:
    void Start() override;
};
