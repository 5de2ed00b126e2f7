#pragma once
// Entry of the loading scene: closes whatever panels are left from the menu or the
// mission, then loads the mission behind the loading bar.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class LoadScene : public eng::Component {
public:
    static void Reflect(eng::TypeBuilder<LoadScene>&) {}

protected:
    void Start() override;
};
