/*
 * Gives animation tests a clean runtime and helpers to build clips, advance time and inspect the
 * log. World, clips and controllers are global state, so they are cleared both before and after
 * each test, which keeps one test's leftovers out of the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationClips.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

// An empty world, empty clip caches and a quiet log for every test.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Runtime::Reset();
        eng::AnimationClips::SetContentRoot("");
        eng::AnimationClips::Clear();
        eng::AnimatorControllers::Clear();
        // Cleared last, so LinesContaining does not count anything logged during the resets above.
        eng::Log::Clear();
    }
    void TearDown() override {
        eng::Runtime::Reset();
        eng::AnimationClips::SetContentRoot("");
        eng::AnimationClips::Clear();
        eng::AnimatorControllers::Clear();
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) eng::Runtime::Get().Step(dt);
    }
    // Rounds to the nearest whole frame: 0.5 seconds at 1/60 is 30 steps, even if the float
    // division lands just below 30.
    static void Seconds(float s, float dt = 1.0f / 60.0f) { Frames(static_cast<int>(std::lround(s / dt)), dt); }

    // A clip moving the object (or `path`) along x from `from` to `to` over `length` seconds.
    static std::shared_ptr<eng::AnimationClip> Slide(std::string name, float from, float to, float length = 1.0f,
                                                     eng::WrapMode wrap = eng::WrapMode::Once, std::string path = "") {
        auto c = std::make_shared<eng::AnimationClip>(std::move(name));
        // Two keys on x only; y and z are held at 0.
        c->Position(path, 0, {from, 0, 0}).Position(path, length, {to, 0, 0});
        c->wrapMode = wrap;
        return c;
    }
    static int LinesContaining(const std::string& text) {
        int n = 0;
        // Counts matching lines, so a line holding the text twice adds one.
        for (const auto& l : eng::Log::Lines()) n += l.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};
