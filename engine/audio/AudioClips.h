#pragma once
// AudioClips: the clip cache. "Sounds/Button" is built once from
// <content root>/sounds/Button.json (see ClipSynth.h; the root is Resources'
// content folder) and kept until Clear.
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class AudioClip;

class AudioClips {
public:
    // The cached clip, built on first use. Null when the name is not a Sounds/ clip or its
    // recipe is missing or broken; that is logged once per name with the file and field.
    static AudioClip* Load(std::string_view name);

    // The message of the last failed Load ("" when none failed since Clear).
    static const std::string& lastError();

    // Deletes every cached clip (their voices stop). Only when nothing holds a clip
    // pointer any more: between tests, or after the scene is gone.
    static void Clear();
};

}  // namespace eng
