#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Light.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {

Light* MakeLight(LightType type, Vector3 position, float range, float intensity = 1) {
    auto* go = GameObject::Create("Lamp");
    go->transform()->SetPosition(position);
    auto* l = go->AddComponent<Light>();
    l->type = type;
    l->range = range;
    l->intensity = intensity;
    return l;
}

}  // namespace

TEST_F(RenderTest, LocalLightsFadeToNothingAtTheirRangeAndOutsideTheirCone) {
    EXPECT_FLOAT_EQ(Light::RangeFalloff(0, 10), 1);
    EXPECT_FLOAT_EQ(Light::RangeFalloff(10, 10), 0);
    EXPECT_FLOAT_EQ(Light::RangeFalloff(25, 10), 0);
    EXPECT_FLOAT_EQ(Light::RangeFalloff(1, 0), 0);  // no range, no light
    float last = 2;
    for (float d = 0; d <= 10; d += 0.5f) {
        float f = Light::RangeFalloff(d, 10);
        EXPECT_LT(f, last);
        last = f;
    }

    auto* go = GameObject::Create("Torch");
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Spot;
    light->range = 10;
    light->spotAngle = 40;
    light->intensity = 2;
    // Forward is +z.
    EXPECT_NEAR(light->StrengthAt({0, 0, 5}), 2 * Light::RangeFalloff(5, 10), 1e-5f);
    EXPECT_FLOAT_EQ(light->StrengthAt({0, 5, 5}), 0);   // 45 degrees off a 20-degree half-angle
    EXPECT_FLOAT_EQ(light->StrengthAt({0, 0, -5}), 0);  // behind
    float rim = light->StrengthAt({0, std::tan(19 * Mathf::Deg2Rad) * 5, 5});
    EXPECT_GT(rim, 0);
    EXPECT_LT(rim, light->StrengthAt({0, 0, 5}));
    light->type = LightType::Point;
    EXPECT_NEAR(light->StrengthAt({0, 5, 0}), light->StrengthAt({0, 0, -5}), 1e-6f);
    EXPECT_GT(light->StrengthAt({0, 5, 0}), 0);
}

TEST_F(RenderTest, EachPassTakesTheNearestLocalLightsThatReachItsView) {
    MakeCamera({0, 0, 0});  // looks along +z
    MakeLight(LightType::Directional, {0, 0, 0}, 10);
    MakeLight(LightType::Point, {0, 0, -30}, 5);                 // behind, out of reach of the view
    Light* reaching = MakeLight(LightType::Point, {0, 0, -3}, 5);  // behind, but its light reaches ahead
    MakeLight(LightType::Point, {0, 0, 5}, 5, 0);                 // switched down to nothing
    Light* off = MakeLight(LightType::Point, {0, 0, 5}, 5);
    off->SetEnabled(false);
    Light* spot = MakeLight(LightType::Spot, {0, 0, 4}, 2);
    spot->spotAngle = 60;
    spot->color = Color(1, 0.5f, 0);
    spot->intensity = 2;
    for (int i = 0; i < 10; ++i) MakeLight(LightType::Point, {0, 0, 20.0f + 5.0f * float(i)}, 1);

    Renderer::Get().PrepareFrame();
    const CameraPass& pass = Renderer::Get().lastFrame().at(0);
    ASSERT_EQ(pass.lightCount, Light::kMaxLocalLights);
    // The camera stands inside the light behind it: nearest of all.
    EXPECT_EQ(pass.lights[0].position, reaching->transform()->position());
    EXPECT_EQ(pass.lights[0].cosOuter, -1);
    const LocalLight& s = pass.lights[1];
    EXPECT_EQ(s.position, spot->transform()->position());
    EXPECT_NEAR(s.cosOuter, std::cos(30 * Mathf::Deg2Rad), 1e-5f);
    EXPECT_NEAR(s.color.g, 1.0f, 1e-5f);  // colour times intensity
    EXPECT_NEAR(s.direction.z, 1, 1e-5f);
    // Then the row of lamps ahead, nearest first, until the list is full.
    for (int i = 2; i < pass.lightCount; ++i) EXPECT_NEAR(pass.lights[i].position.z, 20.0f + 5.0f * float(i - 2), 1e-4f);
}
