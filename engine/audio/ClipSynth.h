#pragma once
// ClipSynth: builds an AudioClip from a small JSON recipe.
//
// The game ships no recorded audio; every "Sounds/..." clip is made from a recipe in
// content/sounds/<name>.json at load time. A recipe is a few segments laid on a timeline
// and summed (// comments are allowed, as in all content files; unknown fields are errors,
// except "comment"):
//
//   {
//     "rate": 48000,       sample rate, 8000..96000 (default 48000)
//     "channels": 1,       1 or 2; a stereo clip places segments with "pan"
//     "volume": 1.0,       gain over the whole clip, 0..1 (default 1)
//     "length": 2.0,       clip length in seconds, padding or cutting (default: the end
//                          of the last segment); loops set it to land on the beat
//     "seed": 7,           noise seed (default: from the clip's name, so a clip is the
//                          same on every run)
//     "segments": [{
//       "wave": "sine" | "square" | "saw" | "triangle" | "noise",
//       "freq": 440 or [880, 220],  Hz, glides exponentially from start to end; for
//                                   noise it is an optional low-pass corner
//       "notes": ["C5", "E5", "-", 392],  instead of freq: one note per "duration",
//                                   "-" (or 0) is a rest
//       "duration": 0.1,     seconds (each note's, with notes), up to 30
//       "volume": 0.8,       peak, 0..1 (default 1)
//       "attack": 0.005,     seconds of linear fade-in (default 0.002)
//       "decay": 0.05,       seconds of linear fade-out at the end (default 0.01)
//       "duty": 0.5,         square waves only, 0.05..0.95
//       "repeat": 2, "gap": 0.08,   plays it `repeat` times, `gap` seconds apart
//       "at": 0.0,           start in seconds (default: right after the previous segment)
//       "pan": 0.0           -1 (left) .. 1 (right), stereo clips only
//     }]
//   }
//
// A fault is reported as "<source>: <field>: <what is wrong>", e.g.
// "content/sounds/Shot.json: segments[1].wave: unknown waveform \"sinus\" ...".
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class AudioClip;

class ClipSynth {
public:
    // `source` names the recipe in messages (its file path). Null on a fault, with the
    // message in *error.
    static std::unique_ptr<AudioClip> Build(const std::string& name, std::string_view recipeJson,
                                            std::string_view source, std::string* error);

    static constexpr double kMaxLength = 60.0;  // seconds; keeps a typo from eating memory
};

}  // namespace eng
