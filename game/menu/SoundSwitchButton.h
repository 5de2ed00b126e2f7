#pragma once
// One button of the settings panel's sound-effect pair, configured in the template: it
// turns the effects on (`open` true) or off, then hides itself and shows `other`, the
// button that undoes it.
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

class SoundSwitchButton : public eng::Component {
public:
    bool open = true;
    eng::Handle<eng::GameObject> other;

    void Press();

    static void Reflect(eng::TypeBuilder<SoundSwitchButton>& t);

protected:
    void Start() override;
};
