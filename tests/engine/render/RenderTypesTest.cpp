/*
 * Covers the way from JSON to a prepared frame, all without a GPU. Components and render settings
 * are loaded from text, and both values and error messages are checked. The later tests run frames
 * through the shared renderer and read back its lists, lighting and counters. Settings, log,
 * renderer and texture cache outlive a single object, so the tests clear or reset what they touch.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/render/UIBatch.h"
#include "tests/engine/render/RenderFixture.h"

using namespace eng;

TEST_F(RenderTest, ComponentsLoadFromContentWithNamedValues) {
    RegisterRenderTypes();
    RegisterRenderTypes();  // a second call changes nothing
    auto j = Json::parse(R"({
        "name": "Level", "children": [
          { "name": "Main Camera", "tag": "MainCamera",
            "components": [ { "type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor",
                              "backgroundColor": "#102030", "cullingMask": 255, "depth": 2,
                              "rect": [0, 0, 0.5, 1] } ] },
          { "name": "Sun", "components": [ { "type": "Light", "lightType": "Point", "intensity": 0.8 } ] },
          { "name": "Barrel", "components": [ { "type": "MeshRenderer", "mesh": "Cylinder", "color": [1, 0, 0],
                                               "textureScale": [2, 3], "enabled": false } ] },
          { "name": "Sign", "components": [ { "type": "MeshRenderer", "mesh": 5 } ] }
        ] })");
    GameObject* root = InstantiateJson(j, "test");
    ASSERT_TRUE(root);
    auto* cam = root->transform()->Find("Main Camera")->gameObject()->GetComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(cam->cullingMask, 255);
    EXPECT_EQ(cam->rect, (Rect{0, 0, 0.5f, 1}));
    // Green is the middle pair of "#102030": 0x20 is 32, and 32 / 255 is about 0.125.
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-3f);
    auto* barrel = root->transform()->Find("Barrel")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(barrel);
    EXPECT_EQ(barrel->primitive, PrimitiveType::Cylinder);
    EXPECT_EQ(barrel->textureScale, (Vector2{2, 3}));
    EXPECT_FALSE(barrel->enabled());
    // The mesh was given as the number 5. Counting from 0 through Sphere, Capsule, Cylinder, Cube,
    // Plane, Quad, that is Quad.
    EXPECT_EQ(root->transform()->Find("Sign")->gameObject()->GetComponent<MeshRenderer>()->primitive, PrimitiveType::Quad);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(root->transform()->Find("Sun")->gameObject()->GetComponent<Light>()->type, LightType::Point);

    Log::Clear();
    // Both components are wrong on purpose: the second message can only appear if loading carries
    // on after the first error.
    InstantiateJson(Json::parse(R"({ "name": "Bad", "components": [
        { "type": "MeshRenderer", "mesh": "Teapot" }, { "type": "Camera", "clearFlags": 9 } ] })"),
                    "bad.json");
    EXPECT_TRUE(Log::Contains("expected one of Sphere, Capsule, Cylinder, Cube, Plane, Quad, found 'Teapot'"));
    EXPECT_TRUE(Log::Contains("no value numbered 9"));
}

TEST_F(RenderTest, SceneRenderSettingsApplyAndReportBadKeys) {
    std::string error;
    EXPECT_TRUE(RenderSettings::Apply(Json::parse(R"({"ambientLight": [0.1, 0.2, 0.3], "fog": true,
        "fogMode": "Linear", "fogStartDistance": 5, "fogEndDistance": 50})"), &error)) << error;
    // Three numbers were given for the colour, so alpha falls back to 1.
    EXPECT_EQ(RenderSettings::ambientLight, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    // The frame's lighting is a copy of the settings taken when a frame is prepared, so it has to
    // be prepared before fogEnd can be read.
    Renderer::Get().PrepareFrame();
    EXPECT_EQ(Renderer::Get().lighting().fogEnd, 50);

    // One good key sits between two bad ones. The call reports failure, gathers both complaints in
    // the one string and still applies fogDensity.
    EXPECT_FALSE(RenderSettings::Apply(Json::parse(R"({"fog": "yes", "fogDensity": 0.5, "shadows": 2})"), &error));
    EXPECT_NE(error.find("fog: expected true or false"), std::string::npos) << error;
    EXPECT_NE(error.find("shadows: unknown render setting"), std::string::npos) << error;
    EXPECT_EQ(RenderSettings::fogDensity, 0.5f) << "good keys still apply";
    // Settings must be a JSON object, so even an empty array is refused.
    EXPECT_FALSE(RenderSettings::Apply(Json::array(), &error));

    Runtime::Reset();
    EXPECT_FALSE(RenderSettings::fog) << "a reset goes back to the defaults";
}

TEST_F(RenderTest, HeadlessFramesListButDrawNothing) {
    MakeCamera({0, 0, -5});
    MeshRenderer* mr = MakeMesh({0, 0, 0});
    mr->texture = "missing/none.png";
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->intensity = 0.7f;
    // A pitch of 90 degrees turns forward from +z to straight down, hence the -1 in y below.
    sun->transform()->SetEulerAngles({90, 0, 0});
    Runtime::Get().Step(1.0f / 60);
    // The second frame is there to show that the missing texture is not reported again.
    Runtime::Get().Step(1.0f / 60);
    EXPECT_FALSE(Renderer::Get().hasGpu());
    EXPECT_EQ(Renderer::Get().stats().meshes, 1);
    const FrameLighting& l = Renderer::Get().lighting();
    EXPECT_TRUE(l.hasSun);
    EXPECT_NEAR(l.sunDirection.y, -1.0f, 1e-5f);
    EXPECT_NEAR(l.sunColor.r, 0.7f, 1e-6f);
    // A missing texture is one clear line, then the mesh draws untextured.
    int lines = 0;
    for (const auto& line : Log::Lines()) lines += line.find("missing/none.png") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Renderer::Get().lastFrame()[0].opaque[0].texture, nullptr);

    EXPECT_FALSE(Renderer::Get().Screenshot(::testing::TempDir() + "never.png"));
    EXPECT_TRUE(Log::Contains("headless runs have no GL context"));
    EXPECT_FALSE(Renderer::Get().ReadFrame());
    // Leaves no trace of the missing file in the cache for later tests.
    Texture::ClearCache();
}

TEST_F(RenderTest, UIBatchSourcesRunOncePerFrameInSortOrder) {
    std::vector<int> calls;
    UIBatch hud, overlay, menu;
    UIVertex quad[4] = {};
    hud.AddQuad(quad, nullptr, false, {});
    hud.AddQuad(quad, nullptr, false, {});
    menu.AddQuad(quad, nullptr, false, {0, 0, 10, 10});
    auto& r = Renderer::Get();
    // Registered first but with the highest order, so that running last proves the sorting.
    int overlayToken = r.AddUIBatchSource([&]() -> const UIBatch& { calls.push_back(2); return overlay; }, 10);
    r.SetUIBatchSource([&]() -> const UIBatch& { calls.push_back(0); return hud; });
    int first = r.AddUIBatchSource([&]() -> const UIBatch& { calls.push_back(1); return menu; }, 0);
    Runtime::Get().Step(1.0f / 60);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.stats().uiBatches, 3);
    // The empty overlay counts as a batch but adds no quads: 2 + 0 + 1 = 3. The two quads of hud
    // share texture and clip and merge into one command, and menu adds another, which makes 2.
    EXPECT_EQ(r.stats().uiQuads, 3);
    EXPECT_EQ(r.stats().uiCommands, 2);

    // Replacing the main source keeps the others.
    calls.clear();
    r.SetUIBatchSource([&]() -> const UIBatch& { calls.push_back(3); return hud; });
    r.PrepareFrame();
    // The new main source now comes after the order-0 source that was registered before it, but
    // still ahead of order 10.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 2}));
    // Null takes the main source away. The lambdas refer to locals of this test, so all three
    // sources must be gone before it returns.
    r.SetUIBatchSource(nullptr);
    r.RemoveUIBatchSource(first);
    r.RemoveUIBatchSource(overlayToken);
    calls.clear();
    r.PrepareFrame();
    EXPECT_TRUE(calls.empty());
}
