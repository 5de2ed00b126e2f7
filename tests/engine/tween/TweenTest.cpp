#include <cmath>
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

TEST_F(TweenTest, PlaysToTheEndCompletesOnceAndLeavesASafeHandle) {
    float v = 0;
    int updates = 0, completes = 0;
    Tween t = Ramp(v).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);

    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 4);
    EXPECT_FALSE(t.IsActive());

    // The handle outlives the tween: every call is a no-op.
    v = 5;
    Frames(3);
    t.SetLoops(3).Play();
    t.Kill(true);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // So does an empty one.
    Tween empty;
    empty.Pause();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, LoopTypes) {
    struct Case { LoopType type; int loops; std::vector<float> values; };
    // Frames of 0.25 s over a one-second 0 -> 1 ramp. Restart is back at its start on a
    // loop boundary; only the last loop ends on the end value.
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f}},
        {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f}},
        {LoopType::Incremental, 2, {0.5f, 1.0f, 1.5f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Runtime::Reset();
        float v = 0;
        int steps = 0, completes = 0;
        Tween t = Ramp(v).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) {
            Frames(2);
            seen.push_back(v);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
    float v = 0;
    int steps = 0, completes = 0;
    Tween t = Ramp(v).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(4 * 41 + 2);  // 41.5 loops: half way back on the 42nd
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 41);
    EXPECT_EQ(t.CompletedLoops(), 41);
    EXPECT_FLOAT_EQ(v, 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(completes, 0);

    // Completing an endless tween finishes the loop under way.
    Frames(1);
    t.Complete();
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    float game = 0, real = 0;
    int realDone = 0;
    Tween g = Ramp(game);
    Ramp(real).SetUpdate(true).OnComplete([&] { ++realDone; });
    Time::SetTimeScale(0.0f);
    Frames(8);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(realDone, 1);
    EXPECT_TRUE(g.IsPlaying());

    Time::SetTimeScale(0.5f);  // half speed: a quarter-second frame moves it an eighth
    Frames(2);
    EXPECT_FLOAT_EQ(game, 0.25f);
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartValueWhenItStarts) {
    float v = 0;
    int starts = 0;
    Ramp(v, 2.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(1);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(starts, 0);
    v = 1.0f;  // changed during the delay: the tween picks it up as its start
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(v, 1.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 1.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, PauseAndPlay) {
    float v = 0;
    Tween t = Ramp(v);
    Frames(1);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    GameObject* go = GameObject::Create("Panel");
    Handle<Transform> tr = go->transform();
    int updates = 0, completes = 0;
    Tween t = tw::Scale(tr, 2.0f, 1.0f).SetEase(Ease::Linear)
                  .OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    // A tween on a plain value that names the object as its target stops as well.
    float v = 0;
    Tween other = Ramp(v).SetTarget(go);
    Frames(1);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1.25f);
    Destroy(go);
    Frames(1);  // deleted at the end of this frame
    const int updatesBefore = updates;
    const float valueBefore = v;
    Frames(6);
    EXPECT_FALSE(tr);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(v, valueBefore);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenTest, TargetDestroyedByAnEarlierCallbackInTheSameFrame) {
    GameObject* go = GameObject::Create("Panel");
    float v = 0;
    bool setterRan = false;
    // The first tween destroys the target outright; the second, later in the same walk,
    // must see that before calling its setter.
    Ramp(v).OnUpdate([go] { DestroyImmediate(go); });
    Tween victim = Tween::Float([] { return 0.0f; }, [&](float) { setterRan = true; }, 1.0f, 1.0f).SetTarget(go);
    Frames(1);
    EXPECT_FALSE(setterRan);
    EXPECT_FALSE(victim.IsActive());
}

TEST_F(TweenTest, KillByTargetLeavesOthers) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Tween moveA = tw::LocalMoveY(a->transform(), 1.0f, 1.0f);
    Tween scaleA = tw::Scale(a->transform(), 2.0f, 1.0f);
    Tween moveB = tw::LocalMoveY(b->transform(), 1.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(a->transform()));
    EXPECT_EQ(Tweens::Kill(a->transform()), 2);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_FALSE(scaleA.IsActive());
    EXPECT_TRUE(moveB.IsActive());
    Frames(1);
    EXPECT_EQ(a->transform()->localPosition().y, 0.0f);
    EXPECT_GT(b->transform()->localPosition().y, 0.0f);

    // complete = true lands the killed tweens on their end values.
    Tweens::Kill(b->transform(), true);
    EXPECT_EQ(b->transform()->localPosition().y, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    float a = 0, b = 0, c = 0;
    Tween later, spawned;
    // Plays first in the frame: kills `later` before it is advanced, and starts a new tween.
    Ramp(c, 1.0f, 0.25f).OnComplete([&] {
        later.Kill();
        spawned = Ramp(c, 0.0f);
    });
    later = Ramp(b);
    int steps = 0;
    Tween self = Ramp(a, 1.0f, 0.25f).SetLoops(-1);
    self.OnStepComplete([&] {
        ++steps;
        self.Kill();  // from inside its own callback
    });

    Frames(1);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_TRUE(spawned.IsActive());
    EXPECT_EQ(c, 1.0f);  // the new tween first plays next frame
    Frames(1);
    EXPECT_FLOAT_EQ(c, 0.75f);
    Frames(10);
    EXPECT_EQ(steps, 1);
}

TEST_F(TweenTest, ResetDropsEveryTween) {
    float v = 0;
    Tween t = Ramp(v);
    Sequence s = Sequence::Create().Append(Ramp(v));
    Runtime::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, TransformShortcuts) {
    GameObject* go = GameObject::Create("Panel");
    Transform* tr = go->transform();
    tr->SetLocalPosition({3, 0, 7});
    tr->SetLocalEulerAngles({0, 0, 350});
    tw::LocalMoveY(tr, 4.0f, 1.0f).SetEase(Ease::Linear);
    tw::LocalMoveX(tr, 5.0f, 1.0f).SetEase(Ease::Linear);  // a second axis runs alongside
    tw::LocalRotate(tr, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(tr->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(tr->localPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(tr->localPosition().z, 7.0f);
    // 350 -> 10 goes the short way through 0, not back through 180.
    EXPECT_NEAR(Mathf::DeltaAngle(tr->localEulerAngles().z, 0.0f), 0.0f, 1e-3f);

    Color color{1, 0.5f, 0.25f, 1};
    tw::Fade([&] { return color; }, [&](Color c) { color = c; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(color.g, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
}
