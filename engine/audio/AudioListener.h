#pragma once
// AudioListener: the ears of the scene. Its transform is the listener pose (position and
// right vector) the mixer pans and attenuates against. With several enabled listeners
// the one enabled last is heard; with none, the listener sits at the origin facing +Z.
#include <vector>

#include "engine/core/Component.h"

namespace eng {

template <class C> class TypeBuilder;

class AudioListener : public Component {
public:
    AudioListener() = default;
    ~AudioListener() override;

    // Overall volume of everything heard, 0..1; applied from the next frame.
    static inline float volume = 1.0f;

    // The listener in charge, or null.
    static AudioListener* current();

    static void Reflect(TypeBuilder<AudioListener>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
