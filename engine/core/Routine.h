#pragma once
// Resumable routines: C++20 coroutines that wait game time, real time, a frame or a
// condition, and may await other routines.
//
//   Routine Blink() {
//       while (true) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Blink());
//
// A routine runs at once up to its first wait. The runtime resumes waiting routines
// once a frame, after Update. Awaiting a Routine runs it as a nested step: the caller
// continues when it ends. Routines belong to a component and end with it. Their frames
// are recycled (see promise_type::operator new).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {

struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, GameTime, RealTime, Until, Child };
    Kind kind = Kind::None;
    double until = 0.0;              // GameTime / RealTime
    uint64_t frame = 0;              // frame in which the wait began: never resume in it
    std::function<bool()> predicate;  // Until
};

class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept {
            auto parent = h.promise().parent;
            if (parent) return parent;  // continue the awaiting routine in the same frame
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineWait wait;
        handle_type child;                 // nested routine being awaited (owned)
        std::coroutine_handle<> parent;    // routine awaiting this one
        bool failed = false;

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from per-size free lists of blocks that ended routines gave back
        // (Routine.cpp), so a routine started in a steady frame, such as one per shot,
        // allocates nothing once its size has been seen.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(handle_type h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    handle_type Release() {
        auto h = h_;
        h_ = {};
        return h;
    }

    // Awaiting a routine runs it nested inside the caller.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(handle_type caller) noexcept {
        if (caller.promise().child) caller.promise().child.destroy();  // an earlier, finished child
        caller.promise().child = Release();
        caller.promise().wait = {RoutineWait::Kind::Child, 0.0, 0, {}};
        caller.promise().child.promise().parent = caller;
        return caller.promise().child;
    }
    void await_resume() noexcept {}

private:
    handle_type h_;
};

// Waits, used with co_await inside a Routine.
namespace detail {
uint64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace detail

// Game time: stands still while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        h.promise().wait = {RoutineWait::Kind::GameTime, detail::CurrentGameTime() + seconds, detail::CurrentFrame(), {}};
    }
    void await_resume() const noexcept {}
};

// Unscaled time: runs on while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        h.promise().wait = {RoutineWait::Kind::RealTime, detail::CurrentRealTime() + seconds, detail::CurrentFrame(), {}};
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        h.promise().wait = {RoutineWait::Kind::NextFrame, 0.0, detail::CurrentFrame(), {}};
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) const {
        h.promise().wait = {RoutineWait::Kind::Until, 0.0, detail::CurrentFrame(), predicate};
    }
    void await_resume() const noexcept {}
};

// Identifies one started routine, for StopCoroutine.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
