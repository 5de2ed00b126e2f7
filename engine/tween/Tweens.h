#pragma once
// Tweens: whole-library controls by target.
//
// The target is matched exactly: killing a GameObject's tweens does not reach tweens
// whose target is its Transform or one of its components. Tweens nested in a sequence
// are reached through the sequence (its own target).
#include <cstddef>

#include "engine/core/Object.h"

namespace eng {

class Tweens {
public:
    // Returns how many tweens were killed.
    static int Kill(Handle<Object> target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(Handle<Object> target);
    static size_t ActiveCount();
};

}  // namespace eng
