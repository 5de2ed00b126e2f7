/*
 * Builds sound clips from JSON recipes on first request and owns them by name until Clear. Load
 * looks in the cache, and on a miss Build checks the name, reads the recipe and hands its text to
 * ClipSynth. The pointer Load returns is borrowed from the cache.
 */
#include "engine/audio/AudioClips.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct Cache {
    // A failed name maps to null, so a broken recipe is reported once, not every frame.
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
    std::string lastError;
};

Cache& State() {
    static Cache c;
    return c;
}

constexpr std::string_view kPrefix = "Sounds/";
constexpr size_t kMaxRecipeBytes = 1 << 20;

// A clip name maps onto a file below sounds/; nothing may climb out of it.
bool SafeRelativeName(std::string_view rest) {
    if (rest.empty() || rest.front() == '/' || rest.back() == '/') return false;
    size_t start = 0;
    // Checks the name part by part: "UI/Click" gives "UI" and "Click", while "a//b" fails on its
    // empty middle and "../x" on its first part.
    while (start <= rest.size()) {
        size_t slash = rest.find('/', start);
        std::string_view part = rest.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A backslash can act as a separator on Windows, and a NUL would end the path early in C file
    // calls.
    return rest.find('\\') == std::string_view::npos && rest.find('\0') == std::string_view::npos;
}

std::unique_ptr<AudioClip> Build(const std::string& name, std::string& error) {
    std::string_view view = name;
    if (view.substr(0, kPrefix.size()) != kPrefix || !SafeRelativeName(view.substr(kPrefix.size()))) {
        error = "AudioClips: " + name + " is not a clip name (expected Sounds/<Name>)";
        return nullptr;
    }
    const std::string path = Resources::ContentRoot() + "/sounds/" + std::string(view.substr(kPrefix.size())) + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": no such recipe for " + name;
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string json = text.str();
    // Exactly 1048576 bytes still passes; the limit is checked before the text goes to ClipSynth.
    if (json.size() > kMaxRecipeBytes) {
        error = path + ": recipe larger than 1 MB";
        return nullptr;
    }
    return ClipSynth::Build(name, json, path, &error);
}

}  // namespace

AudioClip* AudioClips::Load(std::string_view name) {
    Cache& c = State();
    auto it = c.clips.find(name);
    if (it != c.clips.end()) return it->second.get();
    std::string key(name);
    std::string error;
    std::unique_ptr<AudioClip> clip = Build(key, error);
    if (!clip) {
        c.lastError = error;
        Log::Line(error);
    }
    // Taken before the move, which leaves clip null; the map keeps the object at the same address.
    AudioClip* raw = clip.get();
    c.clips.emplace(std::move(key), std::move(clip));
    return raw;
}

const std::string& AudioClips::lastError() { return State().lastError; }

// Cached failures go as well, so those names are tried again on the next Load.
void AudioClips::Clear() {
    State().clips.clear();
    State().lastError.clear();
}

}  // namespace eng
