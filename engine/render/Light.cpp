#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace eng {

using Lights = RenderRegistry<Light>;

void Light::OnEnable() {
    Lights::Add(this);
    Renderer::Get();
}
void Light::OnDisable() { Lights::Remove(this); }
Light::~Light() { Lights::Remove(this); }

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : Lights::Items())
        if (l->type == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
    return best;
}

}  // namespace eng
