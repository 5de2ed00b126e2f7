#pragma once
// The menu music and the short interface sounds, plus the two persisted volume settings.
// Every sound gets its own short-lived object so any number of clicks may overlap; the
// settings panel switches the music off and on through StopSounds / OpenSounds and the
// sounds through StopSound / OpenSound, each independent of the other.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {
class AudioClip;
}

class BKMusic : public eng::Component {
public:
    // The last manager created (may be null, e.g. in tests without the first scene).
    static BKMusic* Instance();
    static inline BKMusic* instance = nullptr;

    eng::Handle<eng::AudioSource> bkSource;
    std::vector<std::string> talkVoiceRes;
    bool isStopVoice = false;
    float musicValue = 1.0f;
    float soundValue = 1.0f;

    // Stored under "GameMusicValue" / "GameSoundValue" (1.0 when absent); writes flush.
    float MusicValue();
    void SetMusicValue(float value);
    float SoundValue();
    void SetSoundValue(float value);

    // One-shot sound on its own temporary object, cut after 1 s (or desTime).
    void PlaySound(const std::string& res);
    void PlaySound(const std::string& res, float desTime);

    void PlayMusic(const std::string& res);
    void StopMusic();
    void StopSounds();  // music volume and setting 0; clicks keep their own setting
    void OpenSounds();  // music volume and setting 1
    void OpenSound();   // sound setting 1
    void StopSound();   // sound setting 0, then ClaerVoice
    void ChangeMusicValue(float value);
    void ChangeSoundValue(float value);
    void SetIsOpen(bool isOpen);

    // The talk-voice chain: random voices one after another until ClaerVoice.
    void PlayVoice();
    void PlayVoice(std::vector<eng::AudioClip*> audioClips);
    void ClaerVoice();

    static void Reflect(eng::TypeBuilder<BKMusic>& t);

    ~BKMusic() override;

protected:
    void Awake() override;

private:
    // One link of the talk-voice chain: an empty list means "pick from talkVoiceRes".
    eng::Routine VoiceStep(std::vector<eng::AudioClip*> audioClips);
    static eng::GameObject* MakeTempSound(eng::AudioClip* clip, float volume);
};
