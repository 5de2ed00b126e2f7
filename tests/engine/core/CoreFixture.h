#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

// Every test starts from an empty world and a quiet log.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
    }
    void TearDown() override { eng::Runtime::Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(dt);
    }
};
