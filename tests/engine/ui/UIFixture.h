#pragma once
// A screen-sized canvas and helpers to build rects and drive the mouse or a finger.
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"
#include "tests/engine/core/CoreFixture.h"

class UITest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::RegisterUITypes();
        eng::Screen::SetHeadlessSize(1280, 720);
    }
    void TearDown() override {
        eng::Screen::SetHeadlessSize(1280, 720);
        CoreTest::TearDown();
    }

    static eng::Canvas* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        auto* go = eng::GameObject::Create(name);
        go->AddComponent<eng::RectTransform>();
        auto* c = go->AddComponent<eng::Canvas>();
        c->sortingOrder = sortingOrder;
        eng::UISystem::Get().Layout();
        return c;
    }

    // A fixed-size rect at `pos` (its centre) under a point anchor at the parent's
    // lower-left corner, so on a 1:1 canvas the numbers are screen pixels.
    static eng::GameObject* MakeRect(const char* name, eng::Transform* parent, eng::Vector2 pos, eng::Vector2 size) {
        auto* go = eng::GameObject::Create(name);
        auto* rt = go->AddComponent<eng::RectTransform>();
        go->transform()->SetParent(parent, false);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return go;
    }

    static void Click(eng::Vector2 p) {
        eng::Input::SimulateMouseMove(p);
        eng::Input::SimulateMouseButton(0, true);
        Frames(1);
        eng::Input::SimulateMouseButton(0, false);
        Frames(1);
    }
};
