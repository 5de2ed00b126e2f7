#include "engine/core/Routine.h"

#include <new>

namespace eng {

// Coroutine frames in size classes of 64 bytes up to 4 KiB; larger ones go straight to
// the heap. A freed frame is pushed on its class's list and handed to the next routine of
// that class. The lists are per thread, so a routine made on another thread is safe, and
// they keep their blocks until the process ends: the high-water mark of live routines per
// class, which is small (the lists have no destructor, so a routine destroyed during
// static destruction still finds them). Under AddressSanitizer frames are not recycled, so a use
// after a routine's end is still caught.
namespace {

constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;  // up to 64 * 64 bytes = 4 KiB

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

struct FreeBlock {
    FreeBlock* next;
};

struct FrameLists {
    FreeBlock* heads[kClasses] = {};
};

thread_local FrameLists t_lists;

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c == 0 || c > kClasses) return ::operator new(size);
    if (FreeBlock* b = t_lists.heads[c - 1]) {
        t_lists.heads[c - 1] = b->next;
        return b;
    }
    return ::operator new(c * kGranule);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (!kRecycle || c == 0 || c > kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* b = static_cast<FreeBlock*>(frame);
    b->next = t_lists.heads[c - 1];
    t_lists.heads[c - 1] = b;
}

}  // namespace eng
