#pragma once
// Sits on a character model and shows the wear that is in use (one display object per
// wear id). It looks once, when it starts: a model built later shows a later choice.
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class WearEquip : public eng::Component {
public:
    std::vector<eng::Handle<eng::GameObject>> wears;  // index = wear id

    void Init();

    static void Reflect(eng::TypeBuilder<WearEquip>& t);

protected:
    void Start() override { Init(); }
};
