/*
 * Checks the easing curves as plain functions from a time t to a progress value, without any tween
 * or runtime. Two tests walk all enum values from 0 to kEaseCount - 1 for rules each curve must
 * keep, so the enum has to stay contiguous from zero. The others pin single curves at chosen
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/tween/Ease.h"

using eng::Ease;
using eng::Evaluate;

// The ends are compared exactly, not within a tolerance, so that an eased value finishes on its
// target.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < eng::kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(eng::EaseName(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        // Out of range clamps rather than extrapolating, and NaN reads as the start.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        EXPECT_EQ(Evaluate(e, NAN), 0.0f);
        // Close to the ends the curves approach them continuously (Circ has an infinite slope).
        EXPECT_NEAR(Evaluate(e, 1e-5f), 0.0f, 0.01f);
        // The tolerance leaves room for the steep end of InCirc: 1e-5 before the end it is still
        // about sqrt(2e-5) = 0.0045 short of 1.
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f);
    }
}

// Expected values follow from the formulas: InExpo at 0.5 is 2^-5 = 0.03125, OutSine at 1/3 is
// sin(30 degrees) = 0.5, and InBounce is 1 - 0.765625, the mirror of OutBounce.
TEST(EaseTest, Midpoints) {
    struct Case { Ease ease; float t; float expected; };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},   {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},  {Ease::OutSine, 1.0f / 3.0f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutCirc, 0.5f, 0.8660254f},
        // Every InOut curve is point-symmetric about the middle.
        {Ease::InOutQuad, 0.5f, 0.5f},    {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutQuart, 0.5f, 0.5f},   {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},    {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f}, {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(eng::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Only t is clamped, not the result: these curves must be free to leave the range 0 to 1 on the
// way.
TEST(EaseTest, BackAndElasticOvershoot) {
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InElastic, 0.9f), 0.0f);
}

TEST(EaseTest, NamesRoundTrip) {
    for (int i = 0; i < eng::kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        auto parsed = eng::ParseEase(eng::EaseName(e));
        ASSERT_TRUE(parsed.has_value()) << eng::EaseName(e);
        EXPECT_EQ(*parsed, e);
    }
    // Matching is exact: a lower-case spelling or an empty string gives no value, not some default
    // ease.
    EXPECT_FALSE(eng::ParseEase("outback").has_value());
    EXPECT_FALSE(eng::ParseEase("").has_value());
}
