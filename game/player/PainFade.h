#pragma once
// PainFade: the red flash of a hit. FadeIn shows the overlay image at the given colour
// at once and lets it fade out over the given time, then switches the object off.
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

class PainFade : public eng::Component {
public:
    eng::Handle<eng::UIImage> image;  // none: this object's image

    void FadeIn(eng::Color color, float seconds);

    static void Reflect(eng::TypeBuilder<PainFade>& t);

private:
    eng::Routine Fade(float seconds);
    eng::Color color_{};
};
