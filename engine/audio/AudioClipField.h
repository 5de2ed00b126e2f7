#pragma once
// Reflected AudioClip* fields: written in content as the clip's name ("Sounds/Shot") or
// null; reading loads the clip through AudioClips, so a broken recipe is reported with
// the object and field that asked for it.
#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"

namespace eng {

template <>
struct FieldCodec<AudioClip*> {
    static bool Read(const Json& j, AudioClip*& v, std::string& e);
    static Json Write(AudioClip* const& v, WriteContext&);
};

}  // namespace eng
