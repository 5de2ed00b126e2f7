#pragma once
// WaveManager: wave mode over a list of spawners. The waves cycle without end; each sets,
// per spawner, what to spawn, how many in all, how many at once and how often.
//
//   warm-up   StartWave: after a completed wave "WAVE COMPLETE" for 3 s (end stinger,
//             one second of bullet time), then "Warmup Time : N" counting down from
//             warmupTime; the first wave counts down at once
//   release   at 0 the spawners are unpaused with the start stinger and "INCOMING WAVE"
//             shows until -2.75, then fades out while sliding down
//   fighting  the spawners make the wave's NPCs; each death they report counts
//   complete  when the counted deaths reach the wave's total, the next warm-up starts
//
// The read-outs (WaveText, WarmupText) are the player's, shown in game type 2 only.
#include <vector>

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/npc/MultiDimensionalInt.h"

class FPSPlayer;
class NPCSpawner;
class WaveText;
class WarmupText;

class WaveManager : public eng::Component {
public:
    WaveManager() { SetPhases(eng::Phase::FixedUpdate); }

    static constexpr float kCompleteShownFor = 3.0f;  // "WAVE COMPLETE" holds the countdown this long
    static constexpr float kReleaseShownUntil = -2.75f;

    eng::Handle<FPSPlayer> FPSPlayerComponent;
    std::vector<eng::Handle<NPCSpawner>> NpcSpawners;
    std::vector<MultiDimensionalInt> waves;
    float warmupTime = 30.0f;
    float startTime = -512.0f;
    float countDown = 0.0f;
    int NpcsToSpawn = 0;
    int killedNpcs = 0;
    int waveNumber = 0;
    eng::AudioClip* waveStartFx = nullptr;
    eng::AudioClip* waveEndFx = nullptr;
    eng::Handle<eng::AudioSource> asource;
    bool fxPlayed = false, fxPlayed2 = false;
    bool lastWave = false;
    eng::Handle<::WaveText> WaveText, WaveTextShadow;
    eng::Handle<::WarmupText> WarmupText, WarmupTextShadow;
    eng::Handle<eng::Text> WarmupUIText1, WarmupUIText2;
    eng::Color tempColor, tempColor2;
    eng::Vector2 warmupTextPos1Orig, warmupTextPos2Orig;
    eng::Vector2 warmupTextPos1, warmupTextPos2;

    // Sets up the next wave and runs its warm-up. A warm-up still running is replaced.
    void StartWave();
    // A death reported by one of the spawners.
    void CountKill();

    static void Reflect(eng::TypeBuilder<WaveManager>& t);

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    eng::Routine WaveRoutine();
    eng::Routine FadeWarmupText();
    void SetUpWave();
    void ShowWarmup();
    void ShowWave();
    void SetWaveBegins(bool on);
    void SetWaveComplete(bool on);
};
