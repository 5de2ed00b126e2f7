/*
 * Enabled lights add themselves to a shared registry, and the two static queries scan it afresh on
 * each call: one picks the strongest directional light, the other ranks the local lights that
 * reach a view. StrengthAt instead works out one light's effect at a point without consulting the
 * registry. The cone's clamping and 0.8 inner factor are repeated in GatherLocal and SpotFalloff,
 * so they must change together.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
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

int Light::GatherLocal(const Vector4 (&planes)[6], Vector3 eye, LocalLight (&out)[kMaxLocalLights]) {
    float score[kMaxLocalLights];
    int count = 0;
    for (Light* l : Lights::Items()) {
        if (l->type == LightType::Directional || l->intensity <= 0 || l->range <= 0) continue;
        Vector3 p = l->transform()->position();
        if (!Camera::BoxInPlanes(planes, Bounds(p, Vector3::one() * (2 * l->range)))) continue;
        // With range 10, a light 12 m away scores 2 and one 5 m away scores 0.
        float s = std::max(0.0f, (p - eye).magnitude() - l->range);
        // Insertion into the short sorted list; a light no nearer than the last is dropped.
        int at = count;
        while (at > 0 && score[at - 1] > s) --at;
        if (at >= kMaxLocalLights) continue;
        // When the list is full, shifting starts at the last slot and overwrites the farthest
        // light.
        int last = std::min(count, kMaxLocalLights - 1);
        for (int i = last; i > at; --i) {
            out[i] = out[i - 1];
            score[i] = score[i - 1];
        }
        LocalLight& ll = out[at];
        ll.position = p;
        ll.range = l->range;
        ll.color = l->color * l->intensity;
        ll.direction = l->transform()->forward();
        if (l->type == LightType::Spot) {
            float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
            ll.cosOuter = std::cos(half);
            ll.cosInner = std::cos(half * 0.8f);
        } else {
            // The slot may still hold a shifted spot light's cone, so both values must be
            // overwritten.
            ll.cosOuter = ll.cosInner = -1;
        }
        score[at] = s;
        count = std::min(count + 1, kMaxLocalLights);
    }
    return count;
}

float Light::RangeFalloff(float distance, float range) {
    if (range <= 0) return 0;
    // (1 - (d/r)^2)^2: smooth at the edge, so a light switching on and off at the edge of
    // its range shows no ring.
    float x = distance / range;
    // Without the clamp, squaring would brighten points beyond the range: at twice the range, 1 -
    // 4 = -3 would give 9.
    float f = std::clamp(1.0f - x * x, 0.0f, 1.0f);
    return f * f;
}

float Light::SpotFalloff(float cosAngle, float spotAngle) {
    float half = std::clamp(spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    float cosOuter = std::cos(half), cosInner = std::cos(half * 0.8f);
    float t = std::clamp((cosAngle - cosOuter) / std::max(cosInner - cosOuter, 1e-4f), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Light::StrengthAt(Vector3 point) const {
    if (type == LightType::Directional) return intensity;
    Vector3 toPoint = point - transform()->position();
    float distance = toPoint.magnitude();
    float strength = intensity * RangeFalloff(distance, range);
    if (type == LightType::Spot && strength > 0) {
        // At the light's own position there is no direction to normalise, so the point counts as
        // on the axis.
        float cosAngle = distance > 1e-6f ? Vector3::Dot(toPoint / distance, transform()->forward()) : 1.0f;
        strength *= SpotFalloff(cosAngle, spotAngle);
    }
    return strength;
}

}  // namespace eng
