// Rect layout: anchors, pivots and offsets inside a parent, and canvas scaling.
#include <functional>

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/content/Content.h"

using namespace eng;

namespace {

// Builds small trees of rects under a canvas and compares the screen rects they resolve to with
// values worked out by hand. Parent() makes a canvas and a fixed 400x300 rect on it, Child() hangs
// further rects below, and ExpectRect compares the result edge by edge. Most expected numbers
// follow from the parent covering x 100 to 500 and y 50 to 350. Tests that loop over cases and
// need a clean scene reset the runtime first, so pointers from one round must not be used in the
// next.
class LayoutTest : public UITest {
protected:
    // A 400x300 parent whose lower-left corner is at (100, 50) on a 1:1 canvas.
    RectTransform* Parent() {
        Canvas* canvas = MakeCanvas();
        auto* go = GameObject::Create("Parent");
        auto* rt = go->AddComponent<RectTransform>();
        go->transform()->SetParent(canvas->transform(), false);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({100, 50});
        rt->SetSizeDelta({400, 300});
        return rt;
    }
    // The new rect keeps its default anchors, pivot and size, so a test sets whatever it depends
    // on. Passing false to SetParent keeps the local values instead of preserving the world
    // position.
    static RectTransform* Child(RectTransform* parent, const char* name = "Child") {
        auto* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        go->transform()->SetParent(parent, false);
        return rt;
    }
};

// Compares with a small tolerance because the rects come out of float arithmetic. The label names
// the failing case, since many checks share these four lines.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(LayoutTest, AnchorsPivotAndPositionPlaceTheRect) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    };
    // The size is added to the span between the anchors, and the position moves the pivot from its
    // anchor point. For "stretched, inset" the width is 400 - 20 = 380, and the central pivot
    // splits the loss evenly, so the left edge is at 110. For "partial anchors" the anchors span x
    // 200 to 400 and y 200 to 350, and a zero size fills exactly that.
    const Case cases[] = {
        {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 175, 100, 50}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {50, 30}, {110, 300, 50, 30}},
        {"stretched, inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 260}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {-10, 40}, {105, 55, 390, 40}},
        {"partial anchors", {0.25f, 0.5f}, {0.75f, 1}, {1, 1}, {0, 0}, {0, 0}, {200, 200, 200, 150}},
    };
    RectTransform* parent = Parent();
    for (const auto& c : cases) {
        RectTransform* rt = Child(parent, c.name);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.size);
        ExpectRect(rt->screenRect(), c.screen, c.name);
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Index 1 is the top-left corner and gives the top edge; index 3 is the bottom-right and
        // gives the right edge. World and screen units agree here because the canvas is 1:1.
        EXPECT_NEAR(corners[1].y, c.screen.yMax(), 1e-3f) << c.name << ": corners run bottom-left, top-left, ...";
        EXPECT_NEAR(corners[3].x, c.screen.xMax(), 1e-3f) << c.name;
    }
}

TEST_F(LayoutTest, OffsetsAreEdgesAndFollowTheParent) {
    RectTransform* parent = Parent();
    RectTransform* rt = Child(parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The left edge is 100 + 10 and the right edge 500 - 30, which leaves 360. Vertically 50 + 20
    // to 350 - 40 leaves 240.
    ExpectRect(rt->screenRect(), {110, 70, 360, 240}, "inset by offsets");
    EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(rt->offsetMax(), (Vector2{-30, -40}));
    // The parent grows: the stretched child follows at once, no frame needed.
    parent->SetSizeDelta({500, 300});
    ExpectRect(rt->screenRect(), {110, 70, 460, 240}, "after the parent grew");
    // Moving the local position by hand moves the anchored position with it.
    Vector3 lp = rt->localPosition();
    rt->SetLocalPosition(lp + Vector3{5, 6, 0});
    // The offsets imply a size delta of (-40, -60). With the pivot in the middle, the position is
    // offsetMin plus half of that, (10 - 20, 20 - 30), before the move is added.
    EXPECT_EQ(rt->anchoredPosition(), (Vector2{-5, -4})) << "offsets gave (-10, -10), plus the move";
    ExpectRect(rt->screenRect(), {115, 76, 460, 240}, "after moving the local position");
}

TEST_F(LayoutTest, KeptRectsFollowEveryLayoutChange) {
    // Rects are kept between reads; each change below must reach a grandchild that was
    // read just before it, exactly as a tree built afresh in the new state would place it.
    struct Case {
        const char* name;
        std::function<void(RectTransform* parent, RectTransform* child, RectTransform* other)> change;
        Rect want;  // the grandchild's screen rect after the change
    };
    // The grandchild is inset by 20 on the left and 10 at the top and bottom of the child. Halving
    // the child with its anchors makes it start at x 300, so the grandchild starts at 320 and is
    // 180 wide. A 40x30 child leaves 20x10. The screen change must leave the rect alone, as the
    // parent hangs on the canvas's lower-left corner.
    const Case cases[] = {
        {"grandparent resized", [](auto* p, auto*, auto*) { p->SetSizeDelta({200, 100}); }, {120, 60, 180, 80}},
        {"grandparent moved", [](auto* p, auto*, auto*) { p->SetAnchoredPosition({0, 0}); }, {20, 10, 380, 280}},
        {"child's anchors", [](auto*, auto* c, auto*) { c->SetAnchors({0.5f, 0}, {1, 1}); }, {320, 60, 180, 280}},
        {"child's pivot and size", [](auto*, auto* c, auto*) { c->SetAnchors({0, 0}, {0, 0}); c->SetPivot({0, 0}); c->SetSizeDelta({40, 30}); }, {120, 60, 20, 10}},
        {"child reparented", [](auto*, auto* c, auto* o) { c->transform()->SetParent(o, false); }, {20, 10, 80, 80}},
        {"screen resized", [](auto*, auto*, auto*) { Screen::SetHeadlessSize(640, 360); Frames(1); }, {120, 60, 380, 280}},
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        RectTransform* parent = Parent();
        // The parent's own parent is the canvas, so this is a sibling at the screen's origin,
        // ready for the reparenting case.
        RectTransform* other = Child(dynamic_cast<RectTransform*>(parent->transform()->parent()), "Other");
        other->SetAnchors({0, 0}, {0, 0});
        other->SetPivot({0, 0});
        other->SetSizeDelta({100, 100});
        RectTransform* child = Child(parent);
        child->SetAnchors({0, 0}, {1, 1});
        child->SetSizeDelta({0, 0});
        RectTransform* grandchild = Child(child, "Grandchild");
        grandchild->SetAnchors({0, 0}, {1, 1});
        grandchild->SetOffsetMin({20, 10});
        grandchild->SetOffsetMax({0, -10});
        // This read matters beyond checking the start state: it makes sure a rect has been worked
        // out and kept before the change, so a stale one would show up below.
        ExpectRect(grandchild->screenRect(), {120, 60, 380, 280}, std::string(c.name) + ": before");
        c.change(parent, child, other);
        ExpectRect(grandchild->screenRect(), c.want, c.name);
    }
    // The last case leaves the screen at 640x360, so the size is put back.
    Screen::SetHeadlessSize(1280, 720);
}

TEST_F(LayoutTest, ContentOffsetsSurviveFieldOrder) {
    // Fields are applied in name order: "offsetMin" before "pivot". The edges must still
    // be where the file puts them.
    RectTransform* parent = Parent();
    Json j = Json::parse(R"({
        "name": "Inset",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                          "pivot": [0, 0], "offsetMin": [10, 20], "offsetMax": [-30, -40] } ]
    })");
    GameObject* go = InstantiateJson(j, "inline", parent);
    ASSERT_NE(go, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    ASSERT_NE(rt, nullptr);
    // The pivot arrives after the offsets have been turned into a position of (-10, -10) for a
    // central pivot. Left as it was, that position with pivot (0, 0) would put the corner at (90,
    // 40) instead of (110, 70).
    ExpectRect(rt->screenRect(), {110, 70, 360, 240}, "loaded inset");
    EXPECT_EQ(rt->pivot(), (Vector2{0, 0}));
}

TEST_F(LayoutTest, CanvasScalerMatchesWidthOrHeight) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // The scale is the screen size over the reference size, by width at match 0 and by height at
    // match 1. A screen of the same shape as the reference gives 2 either way.
    const Case cases[] = {
        {1280, 720, 0.0f, 1.0f},      {2560, 1440, 0.0f, 2.0f}, {2560, 1440, 1.0f, 2.0f},
        {720, 1280, 0.0f, 0.5625f},   {720, 1280, 1.0f, 1280.0f / 720.0f},
        {720, 1280, 0.5f, 1.0f},  // log-space blend of 0.5625 and 1.777...
    };
    for (const auto& c : cases) {
        Runtime::Reset();
        Screen::SetHeadlessSize(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = c.match;
        RectTransform* full = Child(canvas->rectTransform(), "Full");
        full->SetAnchors({0, 0}, {1, 1});
        full->SetSizeDelta({0, 0});
        RectTransform* box = Child(canvas->rectTransform(), "Box");
        box->SetSizeDelta({100, 100});  // 100x100 canvas units, centred
        Frames(1);
        std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        EXPECT_NEAR(canvas->size().x, c.w / c.scale, 1e-2f) << what;
        ExpectRect(full->screenRect(), {0, 0, float(c.w), float(c.h)}, what + ": stretched child covers the screen");
        // At 720x1280 and match 0 the box is 56.25 pixels wide, still centred on the screen.
        float side = 100 * c.scale;
        ExpectRect(box->screenRect(), {c.w * 0.5f - side / 2, c.h * 0.5f - side / 2, side, side}, what + ": box");
    }
}

}  // namespace
