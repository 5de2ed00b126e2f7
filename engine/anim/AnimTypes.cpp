/*
 * Lists the fields of the two player components that content can set by name, and registers both
 * types with the type registry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"

namespace eng {

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("unscaledTime", &Animation::unscaledTime);
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

void RegisterAnimTypes() {
    // The flag is set before the types are registered, so a second call returns at once and
    // registers nothing twice.
    static bool done = false;
    if (done) return;
    done = true;
    Types::Register<Animation>();
    Types::Register<Animator>();
}

}  // namespace eng
