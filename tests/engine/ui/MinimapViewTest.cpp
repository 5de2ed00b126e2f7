// A map view over a top-down camera: the camera draws into the view's rect, and each map
// marker the camera sees gets an icon where it stands; a round view hides what lies outside
// its circle or holds it on the rim; markers leave with their objects.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MapMarker.h"
#include "engine/render/MinimapCamera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/MinimapView.h"
#include "tests/engine/ui/UIFixture.h"

using namespace eng;

namespace {
class MinimapViewTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterRenderTypes();
        // A 20 x 20 world view (orthographic size 10) above the player at the origin.
        player = GameObject::Create("Player");
        GameObject* camGo = GameObject::Create("MapCamera");
        cam = camGo->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10;
        follow = camGo->AddComponent<MinimapCamera>();
        follow->target = player->transform();
        // A 200 x 200 view centred at (300, 400) on a 1:1 canvas.
        Canvas* canvas = MakeCanvas();
        GameObject* viewGo = MakeRect("View", canvas->transform(), {300, 400}, {200, 200});
        view = viewGo->AddComponent<MinimapView>();
        view->mapCamera = cam;
    }
    MapMarker* Marker(const char* name, Vector3 at, bool clamp = false) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* m = go->AddComponent<MapMarker>();
        m->clampToEdge = clamp;
        m->size = 20;
        return m;
    }
    // The icons on show, as their positions relative to the view's centre.
    std::vector<Vector2> Icons() const {
        std::vector<Vector2> out;
        for (int i = 0; i < view->transform()->childCount(); ++i) {
            auto* rt = static_cast<RectTransform*>(view->transform()->GetChild(i));
            if (rt->gameObject()->activeSelf()) out.push_back(rt->anchoredPosition());
        }
        return out;
    }
    GameObject* player = nullptr;
    Camera* cam = nullptr;
    MinimapCamera* follow = nullptr;
    MinimapView* view = nullptr;
};

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 0.05f);
    EXPECT_NEAR(got.y, want.y, 0.05f);
}
}  // namespace

TEST_F(MinimapViewTest, CameraDrawsIntoTheViewAndIconsSitWhereTheMarkersStand) {
    Marker("North", {0, 0, 5});
    Marker("East", {5, 0, 0});
    Frames(2);
    Rect r = cam->rect;  // the view's pixels over the 1280 x 720 screen
    EXPECT_NEAR(r.x * 1280, 200, 0.5f);
    EXPECT_NEAR(r.y * 720, 300, 0.5f);
    EXPECT_NEAR(r.width * 1280, 200, 0.5f);
    EXPECT_NEAR(cam->transform()->position().y, follow->height, 1e-3f);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    ExpectNear(icons[0], {0, 50});  // 5 of the 10 units to the top edge: half of 100 pixels
    ExpectNear(icons[1], {50, 0});
    EXPECT_EQ(view->visibleIcons(), 2);
}

TEST_F(MinimapViewTest, RoundViewHidesOrHoldsOnItsRimWhatLiesOutside) {
    Marker("Corner", {9, 0, 9});               // inside the square, outside the circle
    Marker("Far", {0, 0, 40}, /*clamp=*/true);  // held on the rim, less half its icon
    Frames(2);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 1u);
    ExpectNear(icons[0], {0, 90});
    view->circular = false;
    Frames(1);
    icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    ExpectNear(icons[0], {90, 90});
    ExpectNear(icons[1], {0, 100});
}

TEST_F(MinimapViewTest, MapTurnsWithThePlayerAndMarkersLeaveWithTheirObjects) {
    follow->rotateWithTarget = true;
    player->transform()->SetEulerAngles({0, 90, 0});  // facing east: east is up on the map
    MapMarker* east = Marker("East", {5, 0, 0});
    MapMarker* gone = Marker("Gone", {0, 0, -5});
    Frames(2);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 2u);
    ExpectNear(icons[0], {0, 50});
    ExpectNear(icons[1], {50, 0});  // south is on the right
    east->Remove();
    gone->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Icons().empty());
    view->gameObject()->SetActive(false);
    EXPECT_FALSE(cam->enabled()) << "the camera draws only while its view is shown";
    view->gameObject()->SetActive(true);
    EXPECT_TRUE(cam->enabled());
}
