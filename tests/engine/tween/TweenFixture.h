#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Shortcuts.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

// An empty world, and frames of a quarter second so the tween times land exactly.
class TweenTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.25f;

    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::Log::Clear();
    }
    void TearDown() override { eng::Runtime::Reset(); }

    static void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(dt);
    }

    // A linear 0 -> 1 tween over `value`, one second long.
    eng::Tween Ramp(float& value, float to = 1.0f, float duration = 1.0f) {
        return eng::Tween::Float([&value] { return value; }, [&value](float v) { value = v; }, to, duration)
            .SetEase(eng::Ease::Linear);
    }
};
