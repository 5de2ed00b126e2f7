/*
 * Checks the sound manager: short clicks, the looping choice of music and sound volume, and the
 * chain of talk voices. Each click or voice is a temporary object tagged "TempSounds", so tests
 * count objects by tag and playing voices in the mixer. Time passes only through Seconds, which
 * steps the runtime in fixed frames. Volumes are kept in Prefs, and a restart is played by
 * resetting the runtime, opening the same directory and making a new manager. Clearing the voices
 * leaves a stop flag set, so it affects chains started later too.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/ui/BKMusic.h"

using namespace eng;

namespace {
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        Log::Clear();
        RegisterGame(GameHost::None);
        Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
        AudioSystem::Install(true);
        // The listener volume is global and outlives a test. It is set here and again in TearDown,
        // so one test cannot mute the next.
        AudioListener::volume = 1.0f;
    }
    void TearDown() override {
        ResetGame();
        AudioListener::volume = 1.0f;
    }
    // The manager as the first scene holds it: a music source on the same object.
    static BKMusic* MakeManager() {
        GameObject* go = GameObject::Create("BKMusic");
        auto* source = go->AddComponent<AudioSource>();
        // Keeps the music source from starting by itself, which would disturb the voice counts.
        source->playOnAwake = false;
        auto* music = go->AddComponent<BKMusic>();
        // Talk1 is listed twice on purpose: four entries but only three different clips, the three
        // that the chain test measures.
        music->talkVoiceRes = {"Talk1", "Talk2", "Talk3", "Talk1"};
        return music;
    }
    static void Seconds(float s, float dt = 1.0f / 60.0f) {
        // The small slack stops rounding in the summed time from adding a frame: 0.05 s at 1/60
        // gives exactly 3 steps.
        for (float t = 0; t < s - 1e-4f; t += dt) Runtime::Get().Step(dt);
    }
    static size_t TempSounds() { return GameObject::FindGameObjectsWithTag("TempSounds").size(); }
    static int Voices() { return AudioSystem::Get().mixer().activeVoiceCount(); }
};
}  // namespace

TEST_F(AudioManagerTest, ClicksCutAfterOneSecondAndOverlapFreely) {
    BKMusic* music = MakeManager();
    ASSERT_EQ(BKMusic::Instance(), music);
    AudioClip* longClip = AudioClips::Load("Sounds/Music");
    ASSERT_NE(longClip, nullptr);
    // A clip shorter than the cut would end by itself, and the test would pass without any cut.
    ASSERT_GT(longClip->length(), 1.5f) << "the test needs a clip longer than the cut";
    int before = Voices();
    music->PlaySound("Sounds/Music");
    ASSERT_EQ(TempSounds(), 1u);
    EXPECT_EQ(GameObject::FindWithTag("TempSounds")->name, "SoundTempObj");
    EXPECT_EQ(Voices(), before + 1);
    Seconds(0.9f);
    EXPECT_EQ(TempSounds(), 1u) << "still playing before the second is up";
    // Now 1.1 s after the start, just past the one-second limit; the check before it stood at 0.9
    // s.
    Seconds(0.2f);
    EXPECT_EQ(TempSounds(), 0u);
    EXPECT_EQ(Voices(), before) << "destroying the object stops the long clip";

    // The clicks start 0.05 s apart, so after the loop the oldest is about 0.5 s old and none has
    // reached its limit.
    for (int i = 0; i < 10; ++i) {
        music->PlaySound("Sounds/Button");
        Seconds(0.05f);
    }
    EXPECT_EQ(TempSounds(), 10u) << "ten clicks inside a second, ten sound objects";
    // The youngest click is now about 1.05 s old, so even that one must be gone.
    Seconds(1.0f);
    EXPECT_EQ(TempSounds(), 0u);

    // The second argument replaces the one-second limit: the object is there at 2.4 s and gone at
    // 2.6 s.
    music->PlaySound("Sounds/Music", 2.5f);
    Seconds(2.4f);
    EXPECT_EQ(TempSounds(), 1u);
    Seconds(0.2f);
    EXPECT_EQ(TempSounds(), 0u);
}

// Music and sound settings are independent, and the same before and after a restart.
TEST_F(AudioManagerTest, MusicAndSoundSettingsAreIndependentAndSurviveARestart) {
    // The process id keeps test runs at the same time out of each other's save files, and the
    // removal below clears what an earlier run with the same id left.
    auto dir = std::filesystem::temp_directory_path() / ("precinct-audio-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Prefs::OpenInDataDir(dir.string()));

    // What a player hears: the music's volume, and whether a click gets any volume.
    auto musicVolume = [](BKMusic* m) { return m->bkSource->volume * AudioListener::volume; };
    // Plays one click and reads its effective volume. The −1 means that no sound object was found,
    // which keeps "no object" apart from a click played at volume 0.
    auto clickVolume = [](BKMusic* m) {
        m->PlaySound("Sounds/Button");
        GameObject* click = GameObject::FindWithTag("TempSounds");
        float v = click ? click->GetComponent<AudioSource>()->volume * AudioListener::volume : -1.0f;
        // Removes the click, and the short step after it lets the removal take effect. Otherwise
        // the next FindWithTag could return this old object with its old volume.
        m->ClaerVoice();
        Seconds(0.05f);
        return v;
    };

    BKMusic* music = MakeManager();
    EXPECT_FLOAT_EQ(music->MusicValue(), 1.0f) << "fresh install";
    EXPECT_FLOAT_EQ(music->SoundValue(), 1.0f);
    EXPECT_FLOAT_EQ(musicVolume(music), 1.0f);
    // Mind the names: StopSounds and OpenSounds, with the final s, switch the music, while
    // StopSound and OpenSound switch the clicks.
    music->StopSounds();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameMusicValue", -1), 0.0f);
    EXPECT_FLOAT_EQ(musicVolume(music), 0.0f) << "music off";
    EXPECT_FLOAT_EQ(clickVolume(music), 1.0f) << "clicks still heard with the music off";

    // A restart: a new process reading the same save file hears the same.
    Runtime::Reset();
    ASSERT_TRUE(Prefs::OpenInDataDir(dir.string()));
    // The reset did away with the old manager, so the pointer must be replaced before anything
    // uses it.
    music = MakeManager();
    EXPECT_FLOAT_EQ(musicVolume(music), 0.0f) << "the music starts muted";
    EXPECT_FLOAT_EQ(clickVolume(music), 1.0f);

    // Sounds off, music on: the other way round, before and after a restart.
    music->StopSound();
    music->OpenSounds();
    EXPECT_FLOAT_EQ(musicVolume(music), 1.0f);
    EXPECT_FLOAT_EQ(clickVolume(music), 0.0f);
    Runtime::Reset();
    ASSERT_TRUE(Prefs::OpenInDataDir(dir.string()));
    music = MakeManager();
    EXPECT_FLOAT_EQ(musicVolume(music), 1.0f);
    EXPECT_FLOAT_EQ(clickVolume(music), 0.0f);
    music->OpenSound();

    music->OpenSounds();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameMusicValue", -1), 1.0f);
    // StopMusic only mutes the source and leaves the saved value at 1. PlayMusic must therefore
    // lift the mute as well as set the volume.
    music->StopMusic();
    EXPECT_TRUE(music->bkSource->mute);
    music->PlayMusic("Sounds/Music");
    EXPECT_FLOAT_EQ(music->bkSource->volume, 1.0f);
    EXPECT_FALSE(music->bkSource->mute);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("GameMusicValue", -1), 1.0f);
    EXPECT_FALSE(Prefs::Store().HasPendingWrites()) << "every change is flushed";

    // The store is let go before its directory is deleted, so it no longer works on files that are
    // about to vanish.
    Prefs::Use(nullptr);
    std::filesystem::remove_all(dir);
}

TEST_F(AudioManagerTest, TalkVoicesChainUntilClearedAndThenStayStopped) {
    BKMusic* music = MakeManager();
    AudioClip* talk = AudioClips::Load("Sounds/Talk1");
    ASSERT_NE(talk, nullptr);
    float longest = 0;
    for (const char* n : {"Sounds/Talk1", "Sounds/Talk2", "Sounds/Talk3"})
        if (AudioClip* c = AudioClips::Load(n)) longest = std::max(longest, c->length());
    ASSERT_GT(longest, 0.0f);

    music->PlayVoice();
    EXPECT_EQ(TempSounds(), 1u);
    // Each voice hands on to the next when it ends; the chain keeps going.
    Seconds(longest * 4 + 0.5f);
    // Voices are shorter than the 1 s an ended voice lingers, so a running chain always
    // holds the voice playing and the one before it.
    ASSERT_LT(longest, 1.0f);
    EXPECT_GE(TempSounds(), 2u) << "the chain is still running after several voices";
    int chained = 0;
    // Counts log lines that mention a talk voice. One would mean that a clip in the chain could
    // not be played.
    for (const auto& line : Log::Lines()) chained += line.find("talk voice") != std::string::npos;
    EXPECT_EQ(chained, 0) << "no voice was missing";

    music->ClaerVoice();
    // The flag, not the removal of the objects, is what keeps the chain from going on.
    EXPECT_TRUE(music->isStopVoice);
    Seconds(0.05f);
    EXPECT_EQ(TempSounds(), 0u) << "every voice object goes at once";
    // Long enough for three more voices, so a follow-up still waiting would have started by now.
    Seconds(longest * 3);
    EXPECT_EQ(TempSounds(), 0u) << "no later voice starts";

    // PlayVoice does not clear the stop flag, so a chain started now ends at once. Code that wants
    // voices back has to reset the flag first.
    music->PlayVoice();
    Seconds(0.05f);
    EXPECT_EQ(TempSounds(), 0u) << "after clearing, a new chain stops at its first voice";
}
