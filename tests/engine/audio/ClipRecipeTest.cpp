// Clips synthesized from recipes, and the cache that loads them from content/sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/ClipSynth.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Turns JSON recipes into samples and checks them by position, then checks the cache that loads
// recipes from disk. The synthesis tests go through Build, which touches neither files nor cache
// and supplies an error string when the caller passes none. Sample positions follow from seconds
// times rate, and times two for stereo. AudioClipsTest saves the content root, prepares a
// temporary folder and clears the cache before and after each test, so no clip or remembered
// failure passes from one to the next. Tests that write recipes switch to that folder themselves,
// while the shipped-recipe test keeps the normal root.
std::unique_ptr<AudioClip> Build(const std::string& json, std::string* error = nullptr) {
    std::string ignored;
    return ClipSynth::Build("Sounds/Test", json, "test.json", error ? error : &ignored);
}

TEST(ClipSynth, LengthFollowsSegmentsRepeatsAndGaps) {
    auto clip = Build(R"({"segments": [
        {"wave": "sine", "freq": 440, "duration": 0.05, "repeat": 2, "gap": 0.1},
        {"wave": "noise", "duration": 0.1}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 48000);
    // The gap falls between the repeats and not after the last one, which gives 0.3 s or 14400
    // samples.
    EXPECT_EQ(clip->samples(), 48000 * 3 / 10);  // 0.05 + 0.1 + 0.05, then 0.1 of noise
    EXPECT_NEAR(clip->length(), 0.3f, 1e-6f);
    // The gap between the two tones is silent; the tones are not.
    EXPECT_EQ(clip->data()[4800 + 2400], 0.0f);
    EXPECT_NE(clip->data()[1200], 0.0f);

    auto fixed = Build(R"({"length": 1.5, "rate": 22050, "channels": 2,
                           "segments": [{"wave": "square", "freq": 200, "duration": 0.2, "pan": 1}]})");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->frequency(), 22050);
    EXPECT_EQ(fixed->channels(), 2);
    // The tone lasts only 0.2 s. An explicit length wins over the sum of the segments, and the
    // rest is filled up.
    EXPECT_NEAR(fixed->length(), 1.5f, 1e-4f);
    // Stereo samples alternate, so frame 1000 has its left sample at 2000 and its right one at
    // 2001. At 22050 Hz that is about 0.045 s, well inside the tone.
    EXPECT_EQ(fixed->data()[2 * 1000], 0.0f) << "panned hard right: nothing on the left";
    EXPECT_NE(fixed->data()[2 * 1000 + 1], 0.0f);
}

TEST(ClipSynth, NotesSoundAtTheirPitch) {
    // One second of A4 crosses zero upwards 440 times.
    auto clip = Build(R"({"segments": [{"wave": "sine", "notes": ["A4"], "duration": 1.0, "attack": 0, "decay": 0}]})");
    ASSERT_TRUE(clip);
    int rising = 0;
    // Counts each step from below zero to zero or above, once per cycle. The wave's own start has
    // no negative sample before it, so the count may be one off.
    for (int i = 1; i < clip->samples(); ++i) rising += clip->data()[i - 1] < 0 && clip->data()[i] >= 0;
    EXPECT_NEAR(rising, 440, 1);
    // Attack and decay are 0, so nothing keeps the sine from reaching full level.
    EXPECT_NEAR(clip->Peak(), 1.0f, 1e-3f);

    auto rest = Build(R"({"segments": [{"wave": "square", "notes": ["C5", "-", "Bb3"], "duration": 0.1}]})");
    ASSERT_TRUE(rest);
    // The duration applies to each note and a rest takes a full turn: 3 * 4800 samples. The next
    // check looks at the middle of the second turn.
    EXPECT_EQ(rest->samples(), 14400);
    EXPECT_EQ(rest->data()[4800 + 2400], 0.0f);
}

TEST(ClipSynth, EnvelopeAndVolumeShapeTheLevel) {
    auto clip = Build(R"({"volume": 0.5, "segments": [
        {"wave": "square", "freq": 100, "duration": 1.0, "volume": 0.8, "attack": 0.5, "decay": 0.25}]})");
    ASSERT_TRUE(clip);
    const float* d = clip->data();
    // A square wave has a constant magnitude, so the absolute value of a sample shows the
    // envelope. The attack lasts 24000 samples, and 12000 is half of it: 0.2.
    EXPECT_NEAR(std::fabs(d[12000]), 0.5f * 0.8f * 0.5f, 1e-3f);  // halfway up the attack
    // The attack ends at sample 24000 and the decay begins at 36000, so 30000 sees only the two
    // volumes, 0.5 * 0.8.
    EXPECT_NEAR(std::fabs(d[30000]), 0.4f, 1e-6f);                // sustain
    // Ten samples before the end of a decay that lasts 12000.
    EXPECT_LT(std::fabs(d[47990]), 0.01f);                        // faded out at the end
}

TEST(ClipSynth, NoiseIsRepeatableFromTheSeed) {
    const std::string recipe = R"({"seed": 5, "segments": [{"wave": "noise", "duration": 0.01}]})";
    auto a = Build(recipe), b = Build(recipe);
    ASSERT_TRUE(a && b);
    // Both clips come from the same recipe and have the same length, so a's sample count also
    // bounds the read from b.
    EXPECT_TRUE(std::equal(a->data(), a->data() + a->samples(), b->data()));
    auto c = Build(R"({"seed": 6, "segments": [{"wave": "noise", "duration": 0.01}]})");
    // Only the seed differs. The duration is the same, so the comparison stays within c's samples.
    EXPECT_FALSE(std::equal(a->data(), a->data() + a->samples(), c->data()));
}

TEST(ClipSynth, BrokenRecipesNameTheField) {
    struct Case { const char* json; const char* message; };
    // Some cases depend on more than one field: five repeats of 20 s are refused for where the
    // segment would end, though neither number is wrong in form.
    const Case cases[] = {
        {R"({"segments": [{"wave": "sinus", "freq": 440, "duration": 0.1}]})",
         "test.json: segments[0].wave: unknown waveform \"sinus\""},
        {R"({"segments": [{"wave": "sine", "freq": 440, "duration": 0.1}, {"wave": "saw", "freq": 220}]})",
         "test.json: segments[1].duration: missing"},
        {R"({"segments": [{"wave": "sine", "notes": ["C4", "E4", "H4"], "duration": 0.1}]})",
         "test.json: segments[0].notes[2]: unknown note \"H4\""},
        {R"({"segments": [{"wave": "sine", "freq": [440, 90000], "duration": 0.1}]})",
         "test.json: segments[0].freq[1]: must be above 0 and at most 24000 Hz"},
        {R"({"segments": [{"wave": "sine", "freq": 440, "duration": 0.1, "volum": 1}]})",
         "test.json: segments[0].volum: unknown field"},
        {R"({"segments": [{"wave": "sine", "freq": "high", "duration": 0.1}]})",
         "test.json: segments[0].freq: expected a frequency"},
        {R"({"segments": [{"wave": "triangle", "duration": 0.1}]})", "test.json: segments[0].freq: missing"},
        {R"({"segments": [{"wave": "sine", "freq": 440, "duration": 0.1, "repeat": 1.5}]})",
         "test.json: segments[0].repeat: expected a whole number"},
        {R"({"segments": [{"wave": "sine", "freq": 440, "duration": 0.1, "duty": 0.2}]})",
         "test.json: segments[0].duty: only square waves"},
        {R"({"segments": [{"wave": "sine", "freq": 440, "duration": 20, "repeat": 5}]})",
         "test.json: segments[0]: ends at"},
        {R"({"segments": [7]})", "test.json: segments[0]: expected an object"},
        {R"({"segments": []})", "test.json: segments: expected a non-empty list"},
        {R"({"channels": 3, "segments": []})", "test.json: channels: must be between 1 and 2"},
        {R"({"segment": []})", "test.json: segment: unknown field"},
        {R"([1, 2])", "test.json: expected an object"},
        {R"({"segments": [)", "test.json: not valid JSON"},
        {"", "test.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Build(c.json, &error)) << c.json;
        // rfind from position 0 matches only at the very start, so the message must begin with
        // this text but may go on with details.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nwanted: " << c.message;
    }
}

class AudioClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        AudioClips::Clear();
        // Saved before any test changes it, so that TearDown can put it back.
        savedRoot_ = Resources::ContentRoot();
        // The test's name is part of the folder name, so tests do not find each other's recipes.
        root_ = std::filesystem::temp_directory_path() /
                ("precinct-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "sounds" / "Radio");
    }
    void TearDown() override {
        // A clip built from the temporary folder must not answer for the same name in a later
        // test.
        AudioClips::Clear();
        Resources::SetContentRoot(savedRoot_);
        std::filesystem::remove_all(root_);
        Log::SetEcho(true);
    }
    void Write(const std::string& relative, const std::string& text) {
        // The path is relative to the sounds folder and includes the extension. The stream closes
        // at the end of the statement, so a following Load finds the complete file.
        std::ofstream(root_ / "sounds" / relative) << text;
    }
    std::filesystem::path root_;
    std::string savedRoot_;
};

TEST_F(AudioClipsTest, LoadsCachesAndReportsBrokenRecipesOnce) {
    Resources::SetContentRoot(root_.string());
    Write("Beep.json", R"({"segments": [{"wave": "sine", "freq": 880, "duration": 0.1}]})");
    Write("Radio/Static.json", R"({"segments": [{"wave": "noise", "duration": 0.2}]})");
    Write("Bad.json", R"({"segments": [{"wave": "sine", "freq": 880, "duration": -1}]})");

    AudioClip* beep = AudioClips::Load("Sounds/Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->name(), "Sounds/Beep");
    // The same pointer shows that the second call was answered from the cache.
    EXPECT_EQ(AudioClips::Load("Sounds/Beep"), beep);
    // Folders in the name map to folders below sounds.
    AudioClip* radio = AudioClips::Load("Sounds/Radio/Static");
    ASSERT_TRUE(radio);
    EXPECT_NEAR(radio->length(), 0.2f, 1e-6f);

    EXPECT_FALSE(AudioClips::Load("Sounds/Bad"));
    const std::string file = (root_ / "sounds" / "Bad.json").string();
    EXPECT_TRUE(Log::Contains(file + ": segments[0].duration: must be between"));
    // lastError starts with the file's path, just as the log line does.
    EXPECT_EQ(AudioClips::lastError().rfind(file, 0), 0u);
    // Counted after the first failure, so any line added by the second attempt shows up as a
    // difference.
    size_t lines = Log::Lines().size();
    EXPECT_FALSE(AudioClips::Load("Sounds/Bad"));
    EXPECT_EQ(Log::Lines().size(), lines) << "reported once, not on every load";
}

TEST_F(AudioClipsTest, NamesOutsideSoundsOrMissingFilesAreRefused) {
    Resources::SetContentRoot(root_.string());
    // This is a valid recipe placed beside the sounds folder. "Sounds/../escape" would therefore
    // load if names were not checked before the file is opened.
    Write("../escape.json", R"({"segments": [{"wave": "noise", "duration": 0.1}]})");
    for (const char* name : {"Sounds/Missing", "Music/Theme", "Sounds/", "Sounds/../escape", "Sounds/Radio//x",
                             "Sounds/./Beep", ""}) {
        // The log is emptied for each name, so every refusal must produce exactly one line of its
        // own.
        Log::Clear();
        EXPECT_FALSE(AudioClips::Load(name)) << name;
        EXPECT_EQ(Log::Lines().size(), 1u) << name;
        // This name is well formed and fails only at the file, so its message must give the full
        // path that was tried.
        if (std::string(name) == "Sounds/Missing") {
            EXPECT_TRUE(Log::Contains((root_ / "sounds" / "Missing.json").string() + ": no such recipe"));
        }
    }
}

TEST_F(AudioClipsTest, ShippedRecipesAllBuild) {
    // Equal limits, as for Sounds/Music and Sounds/Siren, demand an exact length, apart from the
    // small tolerance below.
    struct Case { const char* name; float minLength, maxLength; };
    const Case cases[] = {
        {"Sounds/Button", 0.02f, 0.2f}, {"Sounds/Shot", 0.1f, 0.6f},    {"Sounds/Reload", 0.2f, 0.8f},
        {"Sounds/Pain", 0.2f, 0.8f},    {"Sounds/Win", 0.5f, 2.5f},     {"Sounds/Lost", 0.5f, 2.5f},
        {"Sounds/Music", 4.0f, 4.0f},   {"Sounds/Talk1", 0.2f, 1.0f},   {"Sounds/Talk2", 0.2f, 1.0f},
        {"Sounds/Talk3", 0.2f, 1.0f},   {"Sounds/Empty", 0.005f, 0.1f}, {"Sounds/Explosion", 0.5f, 2.0f},
        {"Sounds/Siren", 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        AudioClip* clip = AudioClips::Load(c.name);
        // Stops at the first recipe that does not load, since the checks after it use the clip.
        ASSERT_TRUE(clip) << c.name << ": " << AudioClips::lastError();
        EXPECT_GE(clip->length(), c.minLength - 1e-4f) << c.name;
        EXPECT_LE(clip->length(), c.maxLength + 1e-4f) << c.name;
        EXPECT_GT(clip->Peak(), 0.1f) << c.name << " is audible";
        // Full scale is 1, so a higher peak would mean the recipe is too loud.
        EXPECT_LE(clip->Peak(), 1.0f) << c.name;
    }
}

}  // namespace
}  // namespace eng
