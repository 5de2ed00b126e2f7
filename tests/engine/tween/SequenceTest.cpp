/*
 * Tests how a sequence places its children on one timeline and plays them. Tweens over local
 * floats are put into a sequence, the runtime is stepped in quarter-second frames, and the floats
 * and callback counters are compared with the values due at that time. Ramps are linear, so
 * expected values can be worked out by hand. The callbacks and setters hold references to locals,
 * so those must outlive the frames that are run.
 */
#include <vector>

#include "tests/engine/tween/TweenFixture.h"

using namespace eng;

TEST_F(TweenTest, SequenceAppendJoinInsertTiming) {
    float x = 0, y = 0, z = 0;
    int callbacks = 0, completes = 0;
    // Kept in a variable so the same tween can be appended a second time below.
    Tween second = Ramp(x, 20.0f);
    Sequence s = Sequence::Create()
                     .Append(Ramp(x, 10.0f))        // 0 .. 1
                     .Join(Ramp(y, 1.0f, 0.5f))     // 0 .. 0.5, with the first
                     .Append(second)                // 1 .. 2, starts where the first left x
                     .Insert(0.25f, Ramp(z, 1.0f, 0.5f))
                     .AppendInterval(0.5f)          // 2 .. 2.5
                     .AppendCallback([&] { ++callbacks; })
                     .OnComplete([&] { ++completes; });
    s.Append(second);  // already in: refused, the timeline stays as it was
    EXPECT_TRUE(Log::Contains("already in a sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the children play by the sequence, not on their own

    struct Expect { int frames; float x, y, z; };
    // Each row says how many frames to advance, then the values due. At 0.25 s x is a quarter of
    // the way to 10, y half way to 1, and z just starting; at 1.5 s x is half way from 10 to 20.
    const Expect steps[] = {
        {1, 2.5f, 0.5f, 0.0f},
        {1, 5.0f, 1.0f, 0.5f},
        {1, 7.5f, 1.0f, 1.0f},
        {1, 10.0f, 1.0f, 1.0f},
        {2, 15.0f, 1.0f, 1.0f},
        {2, 20.0f, 1.0f, 1.0f},
    };
    float time = 0;
    for (const Expect& e : steps) {
        Frames(e.frames);
        time += e.frames * kStep;
        SCOPED_TRACE(time);
        EXPECT_FLOAT_EQ(x, e.x);
        EXPECT_FLOAT_EQ(y, e.y);
        EXPECT_FLOAT_EQ(z, e.z);
    }
    // The rows end at 2.0 s, so this frame reaches 2.25 s, inside the trailing interval. The next
    // lands on 2.5 s, where the callback and the completion both fire.
    Frames(1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(s.IsActive());
    Frames(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
    // Running on past the end must not fire the callback again.
    Frames(4);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TweenTest, SequenceLoops) {
    struct Case { LoopType type; std::vector<float> values; };
    // Two one-second ramps, 0 -> 1 -> 2, sampled every half second over two loops; a
    // restart rewinds to the start on the loop boundary.
    const Case cases[] = {
        {LoopType::Restart, {0.5f, 1.0f, 1.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f}},
        {LoopType::Yoyo, {0.5f, 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Clears the runtime between cases, as the fixture does so only once per test.
        Runtime::Reset();
        float x = 0;
        int firstDone = 0, steps = 0, completes = 0;
        Sequence s = Sequence::Create()
                         .Append(Ramp(x, 1.0f).OnComplete([&] { ++firstDone; }))
                         .Append(Ramp(x, 2.0f))
                         .SetLoops(2, c.type)
                         .OnStepComplete([&] { ++steps; })
                         .OnComplete([&] { ++completes; });
        std::vector<float> seen;
        for (int i = 0; i < 8; ++i) {
            // Two frames make half a second, so eight samples cover both two-second loops. The
            // fourth falls on the loop boundary, where Restart already reads 0 and Yoyo reads 2.
            Frames(2);
            seen.push_back(x);
        }
        EXPECT_EQ(seen, c.values);
        // The step callback counts the last loop too, alongside the completion.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        // Children's callbacks fire on every forward pass.
        EXPECT_EQ(firstDone, c.type == LoopType::Restart ? 2 : 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenTest, SequenceClockDecidesForItsChildren) {
    float inGame = 0, inReal = 0;
    Sequence::Create().Append(Ramp(inGame).SetUpdate(true));  // the child's real time is ignored
    // Here SetUpdate is called on the sequence, not on the ramp inside Append. With the time scale
    // at 0 this one still advances by two real frames, 0.5 s, while the other stands still.
    Sequence::Create().Append(Ramp(inReal)).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_EQ(inGame, 0.0f);
    EXPECT_FLOAT_EQ(inReal, 0.5f);
}

TEST_F(TweenTest, NestedSequence) {
    float x = 0;
    Sequence inner = Sequence::Create().Append(Ramp(x, 1.0f)).Append(Ramp(x, 3.0f));
    Sequence outer = Sequence::Create().AppendInterval(0.5f).Append(inner);
    // The inner sequence counts as one child of 2 s after the 0.5 s interval.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    outer.Append(outer);
    EXPECT_TRUE(Log::Contains("cannot contain itself"));
    Frames(2);
    EXPECT_EQ(x, 0.0f);
    // Now at 2.0 s, which is 1.5 s into the inner sequence: its second ramp is half way from 1 to
    // 3.
    Frames(6);
    EXPECT_FLOAT_EQ(x, 2.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceSurvivesADestroyedChildTarget) {
    GameObject* doomed = GameObject::Create("Doomed");
    float v = 0;
    int completes = 0;
    Sequence s = Sequence::Create()
                     .Append(tw::Scale(doomed->transform(), 2.0f, 1.0f))
                     .Append(Ramp(v))
                     .OnComplete([&] { ++completes; });
    Frames(1);
    Destroy(doomed);
    // With the frame before, this makes 2.25 s, enough for the 2 s timeline even if the dead
    // child's second is waited out.
    Frames(8);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completes, 1);

    // A sequence that names a target stops silently with it.
    GameObject* owner = GameObject::Create("Owner");
    float w = 0;
    Sequence owned = Sequence::Create().Append(Ramp(w)).SetTarget(owner).OnComplete([&] { ++completes; });
    Frames(1);
    Destroy(owner);
    Frames(8);
    EXPECT_FLOAT_EQ(w, 0.5f);  // one frame before, one in the frame it was destroyed
    // The counter is shared with the first sequence, so it staying at 1 shows that this one never
    // completed.
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(owned.IsActive());
}

TEST_F(TweenTest, SequenceKilledFromItsOwnCallback) {
    float x = 0;
    int completes = 0;
    // Declared before it is built because the callback captures it by reference. The callback runs
    // only during Frames, when s already holds the finished sequence.
    Sequence s;
    s = Sequence::Create()
            .Append(Ramp(x, 1.0f, 0.5f))
            .AppendCallback([&] { s.Kill(); })
            .Append(Ramp(x, 5.0f))
            .OnComplete([&] { ++completes; });
    Frames(8);
    // The kill comes at 0.5 s, so the ramp to 5 never starts, and a killed sequence does not
    // report completion.
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(s.IsActive());
}
