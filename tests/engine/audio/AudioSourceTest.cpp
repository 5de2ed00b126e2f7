// AudioSource and AudioListener in the runtime's frame, on the headless (null) device;
// the tests pull audio by calling Mix themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace eng {
namespace {

// A fixture with one second of constant 0.5, mono at 48 kHz. Because the level is flat, a mixed
// sample divided by 0.5 gives the gain applied, and frames pulled divided by 48000 give the
// seconds played.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        AudioSystem::Install(true);
        Runtime::Reset();
        // Cleared after the install and the reset, so that their messages cannot satisfy a
        // Log::Contains check in a test.
        Log::Clear();
        clip_ = std::make_unique<AudioClip>("Test/Tone", std::vector<float>(48000, 0.5f), 1, 48000);
    }
    void TearDown() override {
        // The world goes before the clip: sources hold a raw pointer to it, so clip_ has to
        // outlive them.
        Runtime::Reset();
        clip_.reset();
        Log::SetEcho(true);
    }
    static Mixer& M() { return AudioSystem::Get().mixer(); }
    static void Frame() { Runtime::Get().Step(1.0f / 60.0f); }
    // Mixes `frames` and returns the last frame's left and right samples.
    static std::pair<float, float> Pull(int frames = 1024) {
        // Stereo is interleaved, two floats per frame: for 1024 frames the last pair sits at 2046
        // and 2047. The buffer is static and stays filled, so a test can also scan the whole block
        // after Pull.
        buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
        M().Mix(buffer_.data(), frames);
        return {buffer_[2 * frames - 2], buffer_[2 * frames - 1]};
    }
    AudioSource* MakeSource(Vector3 at = {}, bool playOnAwake = false) {
        Runtime::ActivationScope scope;  // fields in place before OnEnable, as the loader does it
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        // Set while the activation scope is still open, since playOnAwake acts on enable and must
        // find both the clip and the flag by then.
        s->clip = clip_.get();
        s->playOnAwake = playOnAwake;
        return s;
    }
    std::unique_ptr<AudioClip> clip_;
    static inline std::vector<float> buffer_;
};

TEST_F(AudioSourceTest, PlayOnAwakeStopPauseAndTime) {
    AudioSource* s = MakeSource({}, true);
    EXPECT_TRUE(s->isPlaying());
    // 4800 frames at 48 kHz are 0.1 s, the position that the pause below has to hold.
    Pull(4800);
    EXPECT_NEAR(s->time(), 0.1f, 1e-6f);

    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Pull().first, 0.0f);
    EXPECT_NEAR(s->time(), 0.1f, 1e-6f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(Pull().first, 0.5f);

    s->SetTime(0.75f);
    EXPECT_NEAR(s->time(), 0.75f, 1e-6f);
    // From 0.75 s there are 0.25 s left, which is 12000 frames, so this pull uses up the clip
    // exactly.
    Pull(12000);
    EXPECT_FALSE(s->isPlaying()) << "the clip ran out";

    s->Stop();
    s->SetTime(0.5f);  // set before playing: the next Play starts there
    s->Play();
    EXPECT_NEAR(s->time(), 0.5f, 1e-6f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(M().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsLayerAndStopWithTheSource) {
    AudioSource* s = MakeSource();
    s->volume = 0.5f;
    s->PlayOneShot(clip_.get(), 0.5f);
    s->PlayOneShot(clip_.get());
    EXPECT_FALSE(s->isPlaying()) << "one-shots are not the main clip";
    EXPECT_EQ(M().activeVoiceCount(), 2);
    // Both voices play the same 0.5 samples, scaled by source volume times one-shot volume: 0.5 *
    // 0.5 = 0.25 and 0.5 * 1 = 0.5. They add up to 0.75, so the sample is 0.375.
    EXPECT_NEAR(Pull().first, 0.5f * (0.25f + 0.5f), 1e-6f);
    s->Stop();
    EXPECT_EQ(M().activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ClipAtPointPlaysPositionallyAndCleansUp) {
    EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
    AudioSource* s = AudioSource::PlayClipAtPoint(clip_.get(), {3, 0, 4}, 0.5f, 40.0f);
    ASSERT_NE(s, nullptr);
    // A handle can still be asked after the object is destroyed, when it turns false; the raw
    // pointer s must not be used by then.
    Handle<GameObject> speaker = s->gameObject();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->transform()->position(), (Vector3{3, 0, 4}));
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->volume, 0.5f);
    EXPECT_EQ(s->maxDistance, 40.0f);
    // 30 steps are 0.5 s and the 40 after them bring it to about 1.17 s, past the clip's end.
    // Nothing is pulled meanwhile, so the clean-up has to work from stepped frames alone.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(speaker) << "kept while the one-second clip plays";
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(speaker) << "gone once the clip has played";
}

TEST_F(AudioSourceTest, ScheduledPlayStartsOnTheDspClock) {
    // Moves the clock off zero, so that a start time counted from the clock's origin would already
    // be past and the sound would begin at sample 0, not 480.
    Pull(1000);
    AudioSource* s = MakeSource();
    s->PlayScheduled(AudioSystem::dspTime() + 0.01);  // 480 samples on
    EXPECT_TRUE(s->isPlaying());
    Pull(1000);
    int first = -1;
    // Looks at left samples only. The clip has no zero samples, so the first non-zero one marks
    // the start.
    for (int i = 0; i < 1000 && first < 0; ++i)
        if (buffer_[2 * i] != 0.0f) first = i;
    EXPECT_EQ(first, 480);
}

TEST_F(AudioSourceTest, NullDeviceClockStandsStill) {
    ASSERT_TRUE(AudioSystem::Get().device().isNull());
    AudioSource* s = MakeSource({}, true);
    // Compared exactly later on, since the clock must not have moved at all, not merely by little.
    const double before = AudioSystem::dspTime();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(AudioSystem::dspTime(), before) << "nothing pulls audio from the null device";
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPoseAndVolumeReachTheMixerEachFrame) {
    AudioSource* s = MakeSource({3, 0, 0}, true);
    s->spatialBlend = 1.0f;
    // The source is 3 units away, inside minDistance, so distance takes nothing off and panning
    // alone decides the two levels.
    s->minDistance = 5.0f;
    GameObject* ears = GameObject::Create("Ears");
    ears->AddComponent<AudioListener>();
    // Pose and volumes reach the mixer during a step, so each change in this test needs a Frame
    // before the Pull that checks it.
    Frame();
    auto [l, r] = Pull();
    EXPECT_NEAR(l, 0.0f, 1e-6f);
    EXPECT_NEAR(r, 0.5f, 1e-6f) << "a source on the listener's right";

    ears->transform()->SetRotation(Quaternion::Euler(0, 180, 0));  // turned around: now on the left
    Frame();
    // This block is thrown away and the next one is checked, so gains still moving during the
    // first block do not count. The test's nine pulls take 9216 frames, well inside the 48000 of
    // the clip, so silence is not the clip running out.
    Pull();
    std::tie(l, r) = Pull();
    EXPECT_NEAR(l, 0.5f, 1e-5f);
    EXPECT_NEAR(r, 0.0f, 1e-5f);

    s->transform()->SetPosition({0, 0, 600});  // beyond maxDistance (500)
    Frame();
    Pull();
    EXPECT_EQ(Pull(), std::make_pair(0.0f, 0.0f));

    s->transform()->SetPosition({0, 0, 1});
    s->volume = 0.5f;
    AudioListener::volume = 0.0f;
    Frame();
    Pull();
    EXPECT_EQ(Pull(), std::make_pair(0.0f, 0.0f)) << "listener volume 0 silences everything";
    AudioListener::volume = 1.0f;
    Frame();
    Pull();
    // At distance 1 there is again no fall-off: sample 0.5 times volume 0.5 times 0.7071 gives
    // about 0.177 on the left.
    EXPECT_NEAR(Pull().first, 0.5f * 0.5f * std::sqrt(0.5f), 1e-5f) << "ahead: both sides at -3 dB";
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheObjectStopsItsSound) {
    AudioSource* a = MakeSource({}, true);
    AudioSource* b = MakeSource({}, true);
    b->PlayOneShot(clip_.get());
    // Two main clips started by playOnAwake, plus the one-shot on b.
    EXPECT_EQ(M().activeVoiceCount(), 3);
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    a->Play();
    EXPECT_FALSE(a->isPlaying()) << "an inactive source does not play";
    EXPECT_TRUE(Log::Contains("AudioSource on Speaker: cannot play while disabled"));
    Destroy(b->gameObject());
    // The step lets the destruction take effect; a's voice already ended when its object was
    // deactivated, so none may be left.
    Frame();
    EXPECT_EQ(M().activeVoiceCount(), 0);
    a->gameObject()->SetActive(true);
    EXPECT_TRUE(a->isPlaying()) << "playOnAwake plays again on enable";
}

TEST_F(AudioSourceTest, LoadsFromContentWithItsFields) {
    // The loader finds components by type name, so the audio types have to be registered before
    // the JSON is read.
    RegisterAudioTypes();
    GameObject* go = InstantiateJson(
        Json::parse(R"({"name": "Radio", "components": [{"type": "AudioSource", "clip": "Sounds/Button",
            "volume": 0.3, "loop": true, "spatialBlend": 1, "minDistance": 2, "maxDistance": 40}]})"),
        "test-scene");
    ASSERT_TRUE(go);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->clip);
    EXPECT_EQ(s->clip->name(), "Sounds/Button");
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->maxDistance, 40.0f);
    EXPECT_TRUE(s->isPlaying()) << "playOnAwake defaults to true";
    EXPECT_EQ(Serialize(go)["components"][0]["clip"], "Sounds/Button");

    GameObject* broken = InstantiateJson(
        Json::parse(R"({"name": "Bad", "components": [{"type": "AudioSource", "clip": "Sounds/NoSuchSound"}]})"),
        "test-scene");
    // A missing clip does not refuse the object: it is still created, and the log names the scene,
    // object and field at fault.
    ASSERT_TRUE(broken);
    EXPECT_TRUE(Log::Contains("test-scene: Bad: AudioSource.clip: no clip Sounds/NoSuchSound"));
    EXPECT_TRUE(Log::Contains("sounds/NoSuchSound.json: no such recipe"));
}

// Code timed on the DSP clock asks whether it moves: it does while a device pulls audio,
// and stops counting as running a quarter second (real time) after the pulling stops.
TEST_F(AudioSourceTest, ClockRunsOnlyWhileAudioIsPulled) {
    Frame();
    EXPECT_FALSE(AudioSystem::clockRunning());  // the null device never pulls
    for (int i = 0; i < 10; ++i) {
        // 800 frames are 1/60 s at 48 kHz, so the pulls keep pace with the steps.
        Pull(800);
        Frame();
        EXPECT_TRUE(AudioSystem::clockRunning()) << "frame " << i;
    }
    // The time since the last pull is counted from the dt given to Step: these loops finish far
    // sooner than a quarter second by the wall clock.
    for (int i = 0; i < 12; ++i) Frame();  // 0.2 s without a pull: a slow device, still running
    EXPECT_TRUE(AudioSystem::clockRunning());
    for (int i = 0; i < 6; ++i) Frame();  // 0.3 s: stalled
    EXPECT_FALSE(AudioSystem::clockRunning());
    Pull(800);
    Frame();
    EXPECT_TRUE(AudioSystem::clockRunning());
    Runtime::Reset();
    EXPECT_FALSE(AudioSystem::clockRunning());
}

}  // namespace
}  // namespace eng
