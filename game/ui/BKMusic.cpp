#include "game/ui/BKMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"

using namespace eng;

namespace {
constexpr const char* kMusicKey = "GameMusicValue";
constexpr const char* kSoundKey = "GameSoundValue";
constexpr const char* kTempName = "SoundTempObj";
constexpr const char* kTempTag = "TempSounds";
}  // namespace

BKMusic* BKMusic::Instance() { return instance; }

BKMusic::~BKMusic() {
    if (instance == this) instance = nullptr;
}

void BKMusic::Reflect(TypeBuilder<BKMusic>& t) {
    t.Field("bkSource", &BKMusic::bkSource).Field("talkVoiceRes", &BKMusic::talkVoiceRes);
    t.Field("isStopVoice", &BKMusic::isStopVoice);
}

void BKMusic::Awake() {
    instance = this;
    if (!bkSource) bkSource = GetComponent<AudioSource>();
    ChangeMusicValue(MusicValue());
    SetSoundValue(SoundValue());
    DontDestroyOnLoad(gameObject());
}

// ---- settings -----------------------------------------------------------------------------

float BKMusic::MusicValue() {
    musicValue = Prefs::GetFloat(kMusicKey, 1.0f);
    return musicValue;
}

void BKMusic::SetMusicValue(float value) {
    musicValue = value;
    Prefs::SetFloat(kMusicKey, value);
    Prefs::Save();
}

float BKMusic::SoundValue() {
    soundValue = Prefs::GetFloat(kSoundKey, 1.0f);
    return soundValue;
}

void BKMusic::SetSoundValue(float value) {
    soundValue = value;
    Prefs::SetFloat(kSoundKey, value);
    Prefs::Save();
}

void BKMusic::ChangeMusicValue(float value) {
    if (bkSource) bkSource->volume = value;
    SetMusicValue(value);
}

void BKMusic::ChangeSoundValue(float value) { SetSoundValue(value); }

void BKMusic::SetIsOpen(bool isOpen) {
    if (bkSource) bkSource->mute = isOpen;
}

// The settings' music switch. It changes the music alone, as the stored setting does on the
// next start: turning the master volume down here would silence every click too until a
// restart brought it back, so the two settings would differ before and after.
void BKMusic::StopSounds() { ChangeMusicValue(0.0f); }

void BKMusic::OpenSounds() { ChangeMusicValue(1.0f); }

void BKMusic::OpenSound() { SetSoundValue(1.0f); }

void BKMusic::StopSound() {
    SetSoundValue(0.0f);
    ClaerVoice();
}

void BKMusic::PlayMusic(const std::string& res) {
    SetMusicValue(1.0f);
    if (!bkSource) return;
    bkSource->clip = AudioClips::Load(res);
    bkSource->volume = 1.0f;
    bkSource->Play();
    bkSource->mute = false;
}

void BKMusic::StopMusic() {
    if (bkSource) {
        bkSource->Stop();
        bkSource->mute = true;
    }
    SetMusicValue(0.0f);
}

// ---- one-shot sounds ----------------------------------------------------------------------

GameObject* BKMusic::MakeTempSound(AudioClip* clip, float volume) {
    GameObject* go = GameObject::Create(kTempName);
    go->tag = kTempTag;
    // A click that also changes the scene is still heard to its end.
    DontDestroyOnLoad(go);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    // Made while a scene is being built, the source is enabled later and plays on its own.
    if (source->isActiveAndEnabled()) {
        source->playOnAwake = false;
        source->Play();
    }
    return go;
}

void BKMusic::PlaySound(const std::string& res) { PlaySound(res, 1.0f); }

void BKMusic::PlaySound(const std::string& res, float desTime) {
    GameObject* go = MakeTempSound(AudioClips::Load(res), SoundValue());
    // Destroying the object is what cuts a longer clip.
    Destroy(go, desTime);
}

// ---- talk voices --------------------------------------------------------------------------

void BKMusic::PlayVoice() { StartCoroutine(VoiceStep({})); }

void BKMusic::PlayVoice(std::vector<AudioClip*> audioClips) {
    if (audioClips.empty()) return;
    StartCoroutine(VoiceStep(std::move(audioClips)));
}

Routine BKMusic::VoiceStep(std::vector<AudioClip*> audioClips) {
    AudioClip* clip = nullptr;
    if (audioClips.empty()) {
        if (talkVoiceRes.empty()) {
            Log::Line("BKMusic: talkVoiceRes is empty; no talk voice to play");
            co_return;
        }
        int r = Random::Range(0, 4);
        // Templates should list four names; a shorter list wraps instead of reading past it.
        clip = AudioClips::Load("Sounds/" + talkVoiceRes[static_cast<size_t>(r) % talkVoiceRes.size()]);
    } else {
        clip = audioClips[static_cast<size_t>(Random::Range(0, static_cast<int>(audioClips.size())))];
    }
    GameObject* go = MakeTempSound(clip, SoundValue());
    if (isStopVoice) {
        Destroy(go);
        co_return;
    }
    if (!clip || clip->length() <= 0.0f) {
        // Without a length the chain would spin every frame; stop it here.
        Log::Line("BKMusic: a talk voice has no clip; the voices stop");
        Destroy(go);
        co_return;
    }
    Handle<GameObject> previous(go);
    co_await WaitForSeconds{clip->length()};
    if (audioClips.empty()) PlayVoice();
    else PlayVoice(audioClips);
    if (previous) Destroy(previous.get(), 1.0f);
}

void BKMusic::ClaerVoice() {
    StopAllCoroutines();
    isStopVoice = true;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(kTempTag)) Destroy(go);
}
