#pragma once
// A directional light (the sun): it shines along its transform's forward axis. The
// renderer lights the scene with one of them, the brightest enabled one, plus the
// ambient colour of RenderSettings.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <class C> class TypeBuilder;

// Numbered as content files write them (names are accepted too). Only directional
// lights light anything for now; the others are kept so scenes that have them load.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;

    static void Reflect(TypeBuilder<Light>& t);

    // The light the renderer uses this frame, or null.
    static Light* Sun();

    ~Light() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
