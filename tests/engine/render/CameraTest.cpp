/*
 * Checks the camera's coordinate conversions and the per-camera lists the renderer builds. Tests
 * place cameras and meshes through the fixture, have a frame prepared, then read lastFrame, which
 * holds one pass per drawn camera with its pixel rectangle and its meshes. Changes to a camera or
 * mesh show up there only after the next PrepareFrame or runtime step. The expected pixel values
 * assume a landscape screen of 1280 by 720.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/render/RenderFixture.h"

using namespace eng;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Takes away the part of d that runs along the ray; the length of the rest is the distance. This
// holds only for a direction of length 1.
float DistanceToRay(const Ray& r, Vector3 p) {
    Vector3 d = p - r.origin;
    return (d - r.direction * Vector3::Dot(d, r.direction)).magnitude();
}

struct CameraCase {
    const char* name;
    Vector3 position, euler;
    Rect viewport;
    bool orthographic;
    float fov;
};

}  // namespace

TEST_F(RenderTest, ScreenPointsAndRaysRoundTrip) {
    // Between them the cases cover rotation about all three axes, viewports smaller than the
    // screen and the orthographic projection, where a slip in one conversion would not be hidden
    // by symmetry.
    const CameraCase cases[] = {
        {"straight ahead", {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, false, 60},
        {"pitched and yawed", {3, 5, -2}, {25, -40, 0}, {0, 0, 1, 1}, false, 75},
        {"rolled, minimap corner", {-4, 2, 8}, {10, 200, 15}, {0.7f, 0.7f, 0.3f, 0.3f}, false, 40},
        {"orthographic from above", {0, 30, 0}, {90, 0, 0}, {0.75f, 0, 0.25f, 0.4f}, true, 60},
    };
    const Vector3 points[] = {{0, 0, 0}, {1.5f, -0.7f, 2}, {-2, 1, 4}, {0.3f, 0.2f, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->rect = c.viewport;
        cam->orthographic = c.orthographic;
        cam->orthographicSize = 8;
        cam->fieldOfView = c.fov;
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            if (s.z <= cam->nearClipPlane) continue;  // behind: no ray goes there
            Ray ray = cam->ScreenPointToRay(s);
            EXPECT_NEAR(DistanceToRay(ray, p), 0.0f, 1e-3f);
            EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0.0f) << "the ray points towards the point";
            // Works because s.z carries the depth from the first conversion; x and y alone would
            // give only a ray.
            ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f, "screen point back to world");
            // Viewport points are relative to the camera's own rectangle.
            Vector3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f, "viewport to screen");
        }
    }
}

TEST_F(RenderTest, ScreenPointConventions) {
    Camera* cam = MakeCamera({0, 0, -10});
    // Bottom-left origin, y up, z is the distance along the forward axis.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {640, 360, 10}, 1e-3f, "centre");
    Vector3 upRight = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_GT(upRight.x, 640);
    EXPECT_GT(upRight.y, 360);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0) << "behind the camera";
    // The screen's top edge is half the vertical field of view up.
    Vector3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10});
    EXPECT_NEAR(std::atan2(top.y, 10.0f) * Mathf::Rad2Deg, 30.0f, 1e-3f);
    // The centre ray starts on the near plane and looks forward.
    Ray centre = cam->ScreenPointToRay(Vector3{640, 360, 0});
    ExpectNear(centre.origin, {0, 0, -10 + cam->nearClipPlane}, 1e-4f, "ray origin");
    ExpectNear(centre.direction, {0, 0, 1}, 1e-5f, "ray direction");
    // A portrait screen keeps the vertical field of view and narrows the horizontal one.
    Screen::SetOrientation(Orientation::Portrait);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_NEAR(cam->aspect(), 720.0f / 1280.0f, 1e-6f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {360, 640, 10}, 1e-3f, "portrait centre");
    // The orientation is static state, and the other tests count on landscape sizes.
    Screen::SetOrientation(Orientation::Landscape);
}

TEST_F(RenderTest, CullingMaskAndFrustumDecideWhatACameraLists) {
    Camera* cam = MakeCamera({0, 0, -10});
    // Bits 0 and 8 are set, so layers 0 and 8 are drawn and layer 5 is not.
    cam->cullingMask = (1 << 0) | (1 << 8);
    MeshRenderer* ahead = MakeMesh({0, 0, 0}, 0, "ahead");
    MeshRenderer* onLayer8 = MakeMesh({1, 0, 0}, 8, "layer8");
    MakeMesh({-1, 0, 0}, 5, "layer5");           // not in the mask
    MakeMesh({0, 0, -20}, 0, "behind");          // outside the frustum
    MakeMesh({0, 0, 2000}, 0, "past far plane");
    MeshRenderer* switchedOff = MakeMesh({0, 1, 0}, 0, "off");
    // Disabling the renderer and deactivating its object are separate switches, and either one
    // must keep the mesh out of the list.
    switchedOff->SetEnabled(false);
    MeshRenderer* inactive = MakeMesh({0, -1, 0}, 0, "inactive");
    inactive->gameObject()->SetActive(false);
    // A huge plane whose centre is behind the camera still reaches into view.
    MeshRenderer* floor = MakeMesh({0, -1, -15}, 0, "floor");
    floor->primitive = PrimitiveType::Plane;
    // Stretched along x and z, the plane reaches past the camera at z = -10 although its centre is
    // at z = -15. Culling by centre point would lose it.
    floor->transform()->SetLocalScale({10, 1, 10});

    Runtime::Get().Step(1.0f / 60);
    const auto& frame = Renderer::Get().lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    auto listed = frame[0].visible;
    // Both lists are sorted by address because only membership matters here, not the drawing
    // order.
    std::sort(listed.begin(), listed.end());
    std::vector<MeshRenderer*> expected{ahead, onLayer8, floor};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    cam->cullingMask = 0;
    Renderer::Get().PrepareFrame();
    EXPECT_TRUE(Renderer::Get().lastFrame()[0].visible.empty());
    // Layers -1 and 32 lie just outside the 0 to 31 that a 32-bit mask can hold, and must answer
    // false.
    EXPECT_FALSE(cam->Renders(-1));
    EXPECT_FALSE(cam->Renders(32));
}

TEST_F(RenderTest, CamerasDrawByDepthAndMainPrefersTheTag) {
    Camera* minimap = MakeCamera({0, 50, 0}, {90, 0, 0}, "Minimap");
    minimap->depth = 5;
    Camera* world = MakeCamera({0, 2, -10}, {}, "World");
    world->depth = -1;
    Camera* overlay = MakeCamera({0, 0, 0}, {}, "Overlay");
    overlay->depth = 5;  // ties keep the order of creation
    Camera* off = MakeCamera({0, 0, 0}, {}, "Off");
    // The lowest depth of all would put this camera first, so its absence from the order shows
    // that disabled cameras are skipped.
    off->depth = -10;
    off->SetEnabled(false);

    Renderer::Get().PrepareFrame();
    std::vector<Camera*> order;
    for (const auto& pass : Renderer::Get().lastFrame()) order.push_back(pass.camera);
    EXPECT_EQ(order, (std::vector<Camera*>{world, minimap, overlay}));
    EXPECT_EQ(Camera::allCameras(), order);

    EXPECT_EQ(Camera::main(), world) << "no tag: the first camera drawn";
    minimap->gameObject()->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), minimap);
    // An inactive camera loses its claim even with the tag, and main falls back to the first one
    // drawn.
    minimap->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), world);
}

TEST_F(RenderTest, ViewportRectsBecomeWholePixels) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->rect = {0.75f, 0.05f, 0.24f, 0.3f};
    Renderer::Get().PrepareFrame();
    // On 1280 by 720: 0.75 * 1280 = 960, 0.05 * 720 = 36, 0.24 * 1280 = 307.2, which becomes 307,
    // and 0.3 * 720 = 216.
    Rect r = Renderer::Get().lastFrame()[0].pixelRect;
    EXPECT_EQ(r.x, 960);
    EXPECT_EQ(r.y, 36);
    EXPECT_EQ(r.width, 307);
    EXPECT_EQ(r.height, 216);
    cam->rect = {1.2f, 0, 0.5f, 1};  // entirely off screen: nothing to draw, nothing listed
    // Straight ahead of the camera, so only the empty rectangle can keep it off the list.
    MakeMesh({0, 0, 5});
    Renderer::Get().PrepareFrame();
    EXPECT_EQ(Renderer::Get().lastFrame()[0].pixelRect.width, 0);
    EXPECT_TRUE(Renderer::Get().lastFrame()[0].visible.empty());
}

TEST_F(RenderTest, SeeThroughMeshesDrawAfterOpaqueOnesBackToFront) {
    MakeCamera({0, 0, -10});
    // Both pairs are created in the reverse of the expected order, so creation order cannot pass
    // for sorting. The glass lies 10 and 15 from the camera and must come out farthest first, so
    // that nearer glass blends over it; the opaque meshes lie 18 and 11 away and must come out
    // nearest first.
    MeshRenderer* nearGlass = MakeMesh({0, 0, 0});
    nearGlass->color.a = 0.5f;
    MeshRenderer* farGlass = MakeMesh({0, 0, 5});
    farGlass->color.a = 0.5f;
    MakeMesh({0, 0, 8});
    MakeMesh({0, 0, 1});
    Renderer::Get().PrepareFrame();
    const CameraPass& pass = Renderer::Get().lastFrame()[0];
    ASSERT_EQ(pass.opaque.size(), 2u);
    ASSERT_EQ(pass.transparent.size(), 2u);
    EXPECT_LT(pass.opaque[0].distance, pass.opaque[1].distance);
    EXPECT_GT(pass.transparent[0].distance, pass.transparent[1].distance);
    EXPECT_EQ(Renderer::Get().stats().meshes, 4);
    // Twelve triangles per mesh, two for each of a cube's six faces.
    EXPECT_EQ(Renderer::Get().stats().triangles, 4 * 12);
}
