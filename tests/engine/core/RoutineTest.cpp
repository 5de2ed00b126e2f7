/*
 * Checks how coroutines owned by a component start, wait, nest and end as the runtime is stepped.
 * The Host routines leave marks in a log and a counter, and CoreTest::Frames advances them a fixed
 * number of frames, so a test can say exactly what must have happened by then. Starting a routine
 * already runs it up to its first wait, and the expected counts include that first run. The last
 * test leaves the runtime out and calls the promise's allocation functions directly.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Routine.h"

using namespace eng;

namespace {
class Host : public Component {
public:
    // Kept in the component, not in a routine, so the entries can be read after the routine's
    // frame is gone.
    std::vector<std::string> log;
    Routine GameWait(float s) {
        log.push_back("begin");
        co_await WaitForSeconds{s};
        log.push_back("game");
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime{s};
        log.push_back("real");
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await NextFrame{};
        log.push_back("inner-end");
    }
    Routine Outer() {
        // Awaiting a routine holds this one until the inner one ends; it then goes on in the same
        // step.
        co_await Inner();
        log.push_back("outer-after-inner");
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Forever() {
        // Has no end of its own, so it must be stopped from outside. ticks grows once at the start
        // and once per frame.
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine StopSelf() {
        co_await NextFrame{};
        // Stops the very routine that is executing. The body still runs on to its next co_await,
        // so its frame must stay alive until then.
        StopAllCoroutines();
        log.push_back("after-stop-call");
        co_await NextFrame{};
        log.push_back("never");
    }
    int ticks = 0;
};
}  // namespace

TEST_F(CoreTest, RoutineRunsAtOnceToItsFirstWait) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->GameWait(0.1f));
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin"}));
}

TEST_F(CoreTest, GameTimeWaitsFreezeAtTimeScaleZeroWhileRealTimeGoesOn) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->GameWait(0.5f));
    h->StartCoroutine(h->RealWait(0.5f));
    Time::SetTimeScale(0.0f);
    // One second of steps: enough for the 0.5 s real-time wait, while game time stays at 0.
    Frames(60);
    EXPECT_EQ(h->log, (std::vector<std::string>{"begin", "real"}));
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
    Time::SetTimeScale(1.0f);
    // 29 frames are 0.483 s, just short of the wait, and two more make 0.517 s. Skipping a check
    // at frame 30 leaves room for float rounding.
    Frames(29);
    EXPECT_EQ(h->log.size(), 2u);
    Frames(2);
    EXPECT_EQ(h->log.back(), "game");
}

TEST_F(CoreTest, NestedRoutinesContinueTheirCaller) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->Outer());
    // The start logs the first inner-begin. Frame 1 ends that inner routine, returns to the outer
    // and begins the second; frame 2 ends both. The third frame is spare and must add nothing.
    Frames(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"inner-begin", "inner-end", "outer-after-inner", "inner-begin",
                                                "inner-end", "outer-end"}));
    EXPECT_EQ(Runtime::Get().routineCount(), 0u);
}

TEST_F(CoreTest, RoutinesStopByHandleNameOwnerDeactivationAndDestruction) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    auto byHandle = h->StartCoroutine(h->Forever());
    h->StartCoroutine("named", h->Forever());
    Frames(2);
    // 2 ticks come from the two starts and 4 from two routines over two frames.
    EXPECT_EQ(h->ticks, 2 + 4);
    h->StopCoroutine(byHandle);
    Frames(1);
    EXPECT_EQ(h->ticks, 7);
    h->StopCoroutine("named");
    Frames(1);
    EXPECT_EQ(h->ticks, 7);

    h->StartCoroutine(h->Forever());
    h->gameObject()->SetActive(false);
    h->gameObject()->SetActive(true);
    // Read after reactivation, so it includes the tick made at the start; any further tick would
    // mean the routine had come back.
    int before = h->ticks;
    Frames(2);
    EXPECT_EQ(h->ticks, before) << "deactivating the owner ends its routines";

    h->StartCoroutine(h->Forever());
    h->SetEnabled(false);
    Frames(1);
    // One tick from starting and one from the frame that ran with the component disabled.
    EXPECT_EQ(h->ticks, before + 2) << "disabling only the component keeps them";
    Destroy(h->gameObject());
    Frames(2);
    EXPECT_EQ(Runtime::Get().routineCount(), 0u);
}

TEST_F(CoreTest, RoutineThatStopsItselfFinishesItsStepSafely) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->StartCoroutine(h->StopSelf());
    // The first frame resumes it and stops it; the others would log "never" if it were still
    // scheduled.
    Frames(3);
    EXPECT_EQ(h->log, (std::vector<std::string>{"after-stop-call"}));
}

TEST_F(CoreTest, InvokeWaitsGameTimeAndCanBeCancelled) {
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int fired = 0, repeated = 0;
    h->Invoke("once", 0.25f, [&] { ++fired; });
    h->InvokeRepeating("rep", 0.0f, 0.1f, [&] { ++repeated; });
    EXPECT_TRUE(h->IsInvoking("once"));
    // 20 frames are 0.33 s, past the 0.25 s call. The repeating one is due at about 0, 0.1, 0.2
    // and 0.3 s, and the bound of 3 allows for rounding.
    Frames(20);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(h->IsInvoking("once"));
    EXPECT_GE(repeated, 3);
    h->CancelInvoke("rep");
    int r = repeated;
    // Half a second more, in which about five further calls would come if the cancel had not
    // worked.
    Frames(30);
    EXPECT_EQ(repeated, r);
}

TEST_F(CoreTest, WaitUntilResumesWhenConditionHolds) {
    struct U : Component {
        bool flag = false, done = false;
        Routine R() {
            // The condition reads the flag through this, so the component has to outlive the wait.
            co_await WaitUntil{[this] { return flag; }};
            done = true;
        }
    };
    auto* u = GameObject::Create("u")->AddComponent<U>();
    u->StartCoroutine(u->R());
    Frames(3);
    EXPECT_FALSE(u->done);
    u->flag = true;
    Frames(1);
    EXPECT_TRUE(u->done);
}

TEST_F(CoreTest, DestroyingAnObjectStopsRoutinesStartedAfterOthersEnded) {
    // Routines that end on their own, stop themselves or are stopped by name must not
    // hide the ones still running when the object (or its parent) is destroyed.
    auto* parent = GameObject::Create("p");
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    h->transform()->SetParent(parent->transform());
    h->StartCoroutine(h->Inner());
    h->StartCoroutine(h->StopSelf());
    h->StartCoroutine("named", h->Forever());
    h->StopCoroutine("named");
    // By now Inner and StopSelf have ended and the named one was stopped, so the two started next
    // are the only ones left to count.
    Frames(3);
    h->StartCoroutine(h->Forever());
    h->StartCoroutine(h->Forever());
    Frames(1);
    EXPECT_EQ(Runtime::Get().routineCount(), 2u);
    Destroy(parent);
    Frames(1);
    EXPECT_EQ(Runtime::Get().routineCount(), 0u);
}

// A frame given back is handed to the next routine of its size class; other sizes keep
// their own blocks.
TEST(RoutineFrames, EndedRoutinesFramesAreReused) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "frames are not recycled under AddressSanitizer";
#endif
    void* a = Routine::promise_type::operator new(200);
    Routine::promise_type::operator delete(a, 200);
    void* b = Routine::promise_type::operator new(250);  // same 256-byte class
    EXPECT_EQ(a, b);
    // b still holds its block, so this request must get a different one even though the size class
    // is the same.
    void* c = Routine::promise_type::operator new(200);
    EXPECT_NE(c, b);
    void* big = Routine::promise_type::operator new(1 << 20);  // beyond the classes: the heap
    Routine::promise_type::operator delete(big, 1 << 20);
    // The size handed back has to fall in the class the block came from: 250 and 200 both belong
    // to the 256-byte class.
    Routine::promise_type::operator delete(b, 250);
    Routine::promise_type::operator delete(c, 200);
}

