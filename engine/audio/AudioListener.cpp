#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace eng {
namespace {
// Enabled listeners in the order they were enabled; the last one is heard.
std::vector<AudioListener*>& Enabled() {
    // Never deleted: objects may be deleted after other statics at exit.
    static auto* list = new std::vector<AudioListener*>;
    return *list;
}
}  // namespace

AudioListener::~AudioListener() { std::erase(Enabled(), this); }

AudioListener* AudioListener::current() { return Enabled().empty() ? nullptr : Enabled().back(); }

void AudioListener::OnEnable() {
    std::erase(Enabled(), this);
    Enabled().push_back(this);
}

void AudioListener::OnDisable() { std::erase(Enabled(), this); }

}  // namespace eng
