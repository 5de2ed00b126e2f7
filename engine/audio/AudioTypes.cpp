// The audio components' reflection and their registration with the content loader.
#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/FieldCodecs.h"

namespace eng {

bool FieldCodec<AudioClip*>::Read(const Json& j, AudioClip*& clip, std::string& error) {
    // Cleared first, so a failed read leaves null rather than the previous clip. A JSON null is a
    // valid "no clip" and succeeds.
    clip = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) {
        error = "expected a clip name such as \"Sounds/Shot\" or null, found " + codec::TypeOfJson(j);
        return false;
    }
    clip = AudioClips::Load(j.get<std::string>());
    if (!clip) {
        error = "no clip " + j.get<std::string>() + " (" + AudioClips::lastError() + ")";
        return false;
    }
    return true;
}

// Writes the clip's name, the same kind of string that Read hands to AudioClips::Load, so a saved
// clip reads back only if its name can be loaded.
Json FieldCodec<AudioClip*>::Write(AudioClip* const& v, WriteContext&) { return v ? Json(v->name()) : Json(nullptr); }

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    // The strings are separate from the member names, so renaming a member leaves its key alone.
    // The owner number, voice id and pushed copies are left out because they are runtime state.
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
}

void RegisterAudioTypes() {
    Types::Register<AudioSource>();
    Types::Register<AudioListener>();
}

}  // namespace eng
