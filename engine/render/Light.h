#pragma once
// A light. A directional light (the sun) shines along its transform's forward axis; the
// renderer lights the scene with one of them, the brightest enabled one, plus the
// ambient colour of RenderSettings. Point and spot lights (a muzzle flash, a weapon's
// lamp, a street lamp) light what lies within their `range`, fading to nothing at its
// edge; a spot light only inside its cone of `spotAngle` degrees around its forward
// axis. Each camera takes the kMaxLocalLights strongest local lights that reach its view.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

template <class C> class TypeBuilder;
struct Bounds;

// Numbered as content files write them (names are accepted too).
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

// A point or spot light as one camera's pass draws it (world space, colour times intensity).
struct LocalLight {
    Vector3 position;
    float range = 0;
    Color color;
    Vector3 direction{0, 0, 1};  // spot: where the cone points
    float cosOuter = -1, cosInner = -1;  // spot: the cone's rim; -1 for a point light (no cone)
};

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot: metres to where the light ends
    float spotAngle = 30.0f;  // spot: the full angle of the cone, degrees

    static constexpr int kMaxLocalLights = 8;

    static void Reflect(TypeBuilder<Light>& t);

    // The light the renderer uses this frame, or null.
    static Light* Sun();

    // How much of a local light's strength reaches `distance` metres away: 1 at the
    // light, easing to 0 at `range` and beyond. The mesh shader uses the same curve.
    static float RangeFalloff(float distance, float range);
    // A spot light's share at `cosAngle` (cosine of the angle off its axis): 1 well inside
    // the cone, 0 outside it, with a soft rim over the outer fifth of the half-angle.
    static float SpotFalloff(float cosAngle, float spotAngle);
    // The strength (0..1 times intensity) this light gives a point in the world; directional
    // lights give their intensity everywhere.
    float StrengthAt(Vector3 point) const;

    // Fills `out` with up to kMaxLocalLights enabled point and spot lights whose reach
    // touches the view (its frustum planes), nearest to `eye` first (by the distance to
    // the edge of their range, so a light the camera stands in ranks first); returns how many.
    static int GatherLocal(const Vector4 (&planes)[6], Vector3 eye, LocalLight (&out)[kMaxLocalLights]);

    ~Light() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
