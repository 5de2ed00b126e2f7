/*
 * Gives rendering tests a clean engine without a window: state is reset before and after each
 * test, and the static helpers place an object first and add its component last.
 */
#pragma once
// A fresh world on a 1280x720 virtual screen for every test, and quick object makers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        // The order matters: clearing the log after the reset also drops lines written while the
        // old world is torn down, so a test that searches the log finds only its own.
        eng::Runtime::Reset();
        eng::Log::Clear();
        eng::Screen::SetHeadlessSize(1280, 720);
    }
    void TearDown() override { eng::Runtime::Reset(); }

    static eng::Camera* MakeCamera(eng::Vector3 position, eng::Vector3 euler = {}, const char* name = "Camera") {
        auto* go = eng::GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        return go->AddComponent<eng::Camera>();
    }
    static eng::MeshRenderer* MakeMesh(eng::Vector3 position, int layer = 0, const char* name = "Mesh") {
        auto* go = eng::GameObject::Create(name);
        go->layer = layer;
        go->transform()->SetPosition(position);
        return go->AddComponent<eng::MeshRenderer>();
    }
};
