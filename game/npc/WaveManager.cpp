/*
 * Drives an endless cycle of waves with two coroutines and a kill counter. SetUpWave picks the
 * next wave and loads the paused spawners, WaveRoutine counts down and unpauses them, and
 * FadeWarmupText then removes the message. CountKill closes the circle by calling StartWave once
 * the kills reach the total. Both routines work on the same label colours and positions, so
 * StartWave stops both before it begins a new warm-up.
 */
#include "game/npc/WaveManager.h"

#include <string>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/npc/NPCSpawner.h"
#include "game/player/CameraControl.h"
#include "game/player/FPSPlayer.h"
#include "game/player/WarmupText.h"
#include "game/player/WaveText.h"

using namespace eng;

namespace {
float Now() { return static_cast<float>(Time::time()); }

RectTransform* RectOf(Text* label) { return label ? dynamic_cast<RectTransform*>(label->transform()) : nullptr; }

void Place(Text* label, Vector2 position) {
    if (RectTransform* rect = RectOf(label)) rect->SetAnchoredPosition(position);
}
}  // namespace

void WaveManager::Reflect(TypeBuilder<WaveManager>& t) {
    t.Field("NpcSpawners", &WaveManager::NpcSpawners)
        .Field("waves", &WaveManager::waves)
        .Field("warmupTime", &WaveManager::warmupTime)
        .Field("startTime", &WaveManager::startTime)
        .Field("countDown", &WaveManager::countDown)
        .Field("NpcsToSpawn", &WaveManager::NpcsToSpawn)
        .Field("killedNpcs", &WaveManager::killedNpcs)
        .Field("waveNumber", &WaveManager::waveNumber)
        .Field("waveStartFx", &WaveManager::waveStartFx)
        .Field("waveEndFx", &WaveManager::waveEndFx)
        .Field("fxPlayed", &WaveManager::fxPlayed)
        .Field("fxPlayed2", &WaveManager::fxPlayed2)
        .Field("lastWave", &WaveManager::lastWave);
}

void WaveManager::Start() {
    if (CameraControl* cam = CameraControl::Main(); cam && cam->playerObj)
        FPSPlayerComponent = cam->playerObj->GetComponent<FPSPlayer>();
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = 0.0f;
    asource = source;

    // The read-outs must be taken from the player before the first ShowWave and ShowWarmup, which
    // write through these handles.
    if (FPSPlayer* player = FPSPlayerComponent.get()) {
        WaveText = player->waveUiObj;
        WaveTextShadow = player->waveUiObjShadow;
        WarmupText = player->warmupUiObj;
        WarmupTextShadow = player->warmupUiObjShadow;
    }
    ShowWave();
    // The leading :: names the class, because inside WaveManager the bare name means the member
    // handle.
    if (::WarmupText* w = WarmupText.get()) {
        tempColor = w->textColor;
        WarmupUIText1 = w->GetComponent<Text>();
    }
    if (::WarmupText* w = WarmupTextShadow.get()) {
        tempColor2 = w->textColor;
        WarmupUIText2 = w->GetComponent<Text>();
    }
    ShowWarmup();
    // The resting positions are recorded before any fade has moved the labels; every later warm-up
    // starts from them.
    if (RectTransform* r = RectOf(WarmupUIText1.get())) warmupTextPos1Orig = r->anchoredPosition();
    if (RectTransform* r = RectOf(WarmupUIText2.get())) warmupTextPos2Orig = r->anchoredPosition();
    StartWave();
}

void WaveManager::StartWave() {
    // One warm-up at a time: a wave cleared while the last release still shows starts afresh.
    StopCoroutine("FadeWarmupText");
    StopCoroutine("StartWave");
    StartCoroutine("StartWave", WaveRoutine());
}

// With a total of 5, the fifth reported death starts the next wave.
void WaveManager::CountKill() {
    killedNpcs += 1;
    if (killedNpcs >= NpcsToSpawn) StartWave();
}

void WaveManager::SetUpWave() {
    countDown = warmupTime;
    ShowWarmup();
    NpcsToSpawn = 0;
    killedNpcs = 0;

    const int n = static_cast<int>(waves.size());
    // With three waves the number runs 0, 1, 2, 3 and then back to 1. The last step also sets
    // lastWave, which tells a wave 1 reached by wrapping round from the very first one.
    if (waveNumber > n) {
        waveNumber = 1;
    } else if (waveNumber < n) {
        waveNumber += 1;
    } else {
        waveNumber = 1;
        lastWave = true;
    }
    // The total is still 0 here; FixedUpdate corrects the remaining count once the loop below has
    // added it up.
    ShowWave();

    tempColor.a = 1.0f;
    tempColor2.a = 1.0f;
    SetWaveBegins(false);
    // This warm-up has not released its wave yet, even when the last one was cleared
    // before its own warm-up routine ran out.
    fxPlayed = false;

    // Taken when a wave came before this one. Setting startTime to now makes WaveRoutine hold the
    // countdown while the completion message shows; on the first wave startTime keeps its default
    // far in the past, so counting begins at once.
    if (waveNumber > 1 || lastWave) {
        startTime = Now();
        SetWaveComplete(true);
        // fxPlayed2 stays set until the next release, so the end sound and slow motion come once
        // between two releases.
        if (waveEndFx && !fxPlayed2) {
            if (AudioSource* s = asource.get()) s->PlayOneShot(waveEndFx, 1.0f);
            if (FPSPlayer* player = FPSPlayerComponent.get()) player->ActivateBulletTime(1.0f);
            fxPlayed2 = true;
        }
    }
    lastWave = false;

    // With an empty list waveNumber is 1 by now, so the lookup below would read past the end.
    if (n == 0) {
        Log::Line("WaveManager on " + gameObject()->name + ": no waves to run");
        return;
    }
    const MultiDimensionalInt& w = waves[static_cast<size_t>(waveNumber - 1)];
    for (size_t i = 0; i < NpcSpawners.size(); ++i) {
        NPCSpawner* spawner = NpcSpawners[i].get();
        if (!spawner) continue;
        // Held back until WaveRoutine reaches zero; the settings below are in place before then.
        spawner->pauseSpawning = true;
        spawner->huntPlayer = true;
        spawner->unlimitedSpawning = false;
        spawner->spawnedNpcAmt = 0;
        if (i >= w.NpcCounts.size() || i >= w.NpcLoads.size() || i >= w.NpcDelay.size() || i >= w.NpcTypes.size()) {
            // A short wave list makes nothing at this spawner rather than reading past its end.
            Log::Line("WaveManager: wave " + std::to_string(waveNumber) + " has no entry for spawner " +
                      std::to_string(i));
            spawner->NpcsToSpawn = 0;
            continue;
        }
        spawner->NPCPrefab = w.NpcTypes[i];
        spawner->NpcsToSpawn = w.NpcCounts[i];
        spawner->maxActiveNpcs = w.NpcLoads[i];
        spawner->spawnDelay = w.NpcDelay[i];
        // Counts of 4 and 6 make a total of 10, the number CountKill has to reach. A spawner
        // without a complete entry adds nothing.
        NpcsToSpawn += spawner->NpcsToSpawn;
    }
}

Routine WaveManager::WaveRoutine() {
    SetUpWave();
    while (true) {
        // Put back each frame, since a fade stopped halfway may have left the labels lower.
        Place(WarmupUIText1.get(), warmupTextPos1Orig);
        Place(WarmupUIText2.get(), warmupTextPos2Orig);
        warmupTextPos1 = warmupTextPos1Orig;
        warmupTextPos2 = warmupTextPos2Orig;

        // If the last wave ended at time 100, the countdown starts moving after 103.
        if (Now() > startTime + kCompleteShownFor) {
            SetWaveComplete(false);
            countDown -= Time::deltaTime();
            ShowWarmup();
        }
        if (Text* l = WarmupUIText1.get()) {
            l->SetEnabled(true);
            l->color = tempColor;
        }
        if (Text* l = WarmupUIText2.get()) {
            l->SetEnabled(true);
            l->color = tempColor2;
        }
        // fxPlayed limits the release to one frame, although countDown stays below zero for the
        // rest of the loop.
        if (countDown <= 0 && waveStartFx && !fxPlayed) {
            for (auto& s : NpcSpawners)
                if (NPCSpawner* spawner = s.get()) spawner->pauseSpawning = false;
            SetWaveBegins(true);
            fxPlayed = true;
            fxPlayed2 = false;
            if (AudioSource* s = asource.get()) s->PlayOneShot(waveStartFx, 1.0f);
        }
        // The countdown runs on below zero to time the release message; only then does the fade
        // take over.
        if (countDown <= kReleaseShownUntil) break;
        co_await NextFrame{};
    }
    StartCoroutine("FadeWarmupText", FadeWarmupText());
    fxPlayed = false;
}

// SetUpWave left both alphas at 1 and each loses one per second, so the fade takes about a second
// and the labels slide about 9 units.
Routine WaveManager::FadeWarmupText() {
    Text* labels[2] = {WarmupUIText1.get(), WarmupUIText2.get()};
    while (tempColor.a > 0 || tempColor2.a > 0) {
        const float dt = Time::deltaTime();
        tempColor.a -= dt;
        tempColor2.a -= dt;
        warmupTextPos1.y -= 9.0f * dt;
        warmupTextPos2.y -= 9.0f * dt;
        // Fetched again each frame, because a label may have gone during the wait.
        labels[0] = WarmupUIText1.get();
        labels[1] = WarmupUIText2.get();
        if (labels[0]) {
            labels[0]->color = tempColor;
            Place(labels[0], warmupTextPos1);
        }
        if (labels[1]) {
            labels[1]->color = tempColor2;
            Place(labels[1], warmupTextPos2);
        }
        co_await NextFrame{};
    }
    for (auto& label : {WarmupUIText1, WarmupUIText2})
        if (Text* l = label.get()) l->SetEnabled(false);
}

// The remaining count follows the kills within one physics step.
void WaveManager::FixedUpdate() {
    ::WaveText* shown = WaveText.get();
    // Comparing one read-out is enough, as ShowWave writes the text and its shadow together.
    if (shown && shown->waveGui2 == NpcsToSpawn - killedNpcs) return;
    ShowWave();
}

void WaveManager::ShowWave() {
    for (auto& readOut : {WaveText, WaveTextShadow})
        if (::WaveText* w = readOut.get()) {
            w->waveGui = waveNumber;
            w->waveGui2 = NpcsToSpawn - killedNpcs;
        }
}

void WaveManager::ShowWarmup() {
    for (auto& readOut : {WarmupText, WarmupTextShadow})
        if (::WarmupText* w = readOut.get()) w->warmupGui = countDown;
}

void WaveManager::SetWaveBegins(bool on) {
    for (auto& readOut : {WarmupText, WarmupTextShadow})
        if (::WarmupText* w = readOut.get()) w->waveBegins = on;
}

void WaveManager::SetWaveComplete(bool on) {
    for (auto& readOut : {WarmupText, WarmupTextShadow})
        if (::WarmupText* w = readOut.get()) w->waveComplete = on;
}
