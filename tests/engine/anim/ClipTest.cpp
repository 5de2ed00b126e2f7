// Clip sampling, wrap modes, events and the clip file reader.
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "AnimFixture.h"

namespace eng {
namespace {

// Checks clips on two levels: sampling, time wrapping and event collection on clips built in
// memory, and the reading of clips from JSON files. The in-memory tests need no runtime and
// compare against values worked out by hand. ClipFileTest adds a temporary content root: SetUp
// creates it and points the loader there, Write puts a file where Load will look, and TearDown
// deletes the folder. A file must be written before its name is first loaded, because loaded clips
// are cached. The last test uses the base fixture alone and loads shipped content.
float Y(Vector4 v) { return v.y; }

TEST(ClipCurveTest, LinearSmoothAndRotationKeys) {
    AnimationClip c("c");
    // Calls with the same path and property add keys to one curve, here a rise from 0 to 1 and
    // back over two seconds.
    c.Position("", 0, {0, 0, 0}).Position("", 1, {0, 1, 0}).Position("", 2, {0, 0, 0});
    const ClipCurve& lin = c.curves[0];
    EXPECT_FLOAT_EQ(Y(lin.Sample(0.5f)), 0.5f);
    EXPECT_FLOAT_EQ(Y(lin.Sample(-1)), 0.0f);  // before the first key: the first value
    EXPECT_FLOAT_EQ(Y(lin.Sample(9)), 0.0f);   // after the last key: the last value

    // lin refers to this same curve, so from here on it would sample smoothly too.
    c.curves[0].interpolation = Interpolation::Smooth;
    const ClipCurve& smooth = c.curves[0];
    // Eases out of the first key (below the straight line) and peaks at the key, never past it.
    EXPECT_LT(Y(smooth.Sample(0.25f)), 0.25f);
    EXPECT_FLOAT_EQ(Y(smooth.Sample(1)), 1.0f);
    // A smooth curve can overshoot near a peak. Sampling every 0.05 s on both sides of the middle
    // key would show it, and 1e-6 allows for rounding only.
    for (float t = 0; t <= 2; t += 0.05f) EXPECT_LE(Y(smooth.Sample(t)), 1.0f + 1e-6f) << t;

    // Rotation keys slerp: halfway between 0 and 90 degrees of yaw is 45.
    c.Euler("Arm", 0, {0, 0, 0}).Euler("Arm", 1, {0, 90, 0});
    // A rotation sample is a quaternion packed in x, y, z, w order, so it is rebuilt and compared
    // by angle rather than component by component.
    Vector4 q = c.Curve("Arm", AnimProperty::Rotation).Sample(0.5f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion{q.x, q.y, q.z, q.w}, Quaternion::Euler(0, 45, 0)), 0.0f, 0.05f);
}

TEST(ClipWrapTest, WrapModes) {
    AnimationClip c("c");
    c.length = 2;
    struct Case { WrapMode mode; double time; float expected; };
    // With a length of 2, Loop at -0.5 wraps to 2 - 0.5 = 1.5. PingPong repeats every 4: at 2.5 it
    // is on the way back, 4 - 2.5 = 1.5, and at 4.5 it is 0.5 into the next round trip.
    const Case cases[] = {
        {WrapMode::Once, 3.0, 2.0f},        {WrapMode::Once, -1.0, 0.0f},
        {WrapMode::ClampForever, 5.0, 2.0f}, {WrapMode::Loop, 2.5, 0.5f},
        {WrapMode::Loop, -0.5, 1.5f},        {WrapMode::PingPong, 2.5, 1.5f},
        {WrapMode::PingPong, 4.5, 0.5f},
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(c.WrapTime(k.time, k.mode), k.expected) << WrapModeName(k.mode) << " at " << k.time;
}

TEST(ClipEventTest, EventsAreMetOncePerPassInEitherDirection) {
    AnimationClip c("c");
    c.length = 1;
    c.Event(0, "Start").Event(0.5f, "Mid");
    std::vector<const AnimationEvent*> out;
    // Joins the names in the order they were met and empties the list, so that each check sees
    // only its own step.
    auto names = [&]() {
        std::string s;
        for (auto* e : out) s += e->name + " ";
        out.clear();
        return s;
    };
    // The flag tells whether an event lying exactly on the step's start counts. It is true for a
    // first step, or Start at time 0 would be missed.
    c.CollectEvents(0, 0.6, WrapMode::Once, true, out);
    EXPECT_EQ(names(), "Start Mid ");
    c.CollectEvents(0.5, 0.6, WrapMode::Once, false, out);  // Mid sits on the step's start: already met
    EXPECT_EQ(names(), "");
    // Times are passed unwrapped. Between 0.4 and 2.6 lie Mid at 0.5, Start at 1, Mid at 1.5,
    // Start at 2 and Mid at 2.5.
    c.CollectEvents(0.4, 2.6, WrapMode::Loop, false, out);  // two wraps in one long step
    EXPECT_EQ(names(), "Mid Start Mid Start Mid ");
    // Going backwards the later event comes first, and one lying on the step's end is included.
    c.CollectEvents(1.0, 0.0, WrapMode::Once, true, out);   // backwards, ending on the start
    EXPECT_EQ(names(), "Mid Start ");
}

class ClipFileTest : public AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // The process id keeps test runs going on at the same time out of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("anim-clips-" + std::to_string(::getpid()));
        // Write does not create folders, so the one used by the names below has to exist already.
        std::filesystem::create_directories(root_ / "anim" / "Broken");
        AnimationClips::SetContentRoot(root_.string());
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        AnimTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // Load follows.
        std::ofstream(root_ / "anim" / (name + ".json")) << text;
    }
    std::filesystem::path root_;
};

TEST_F(ClipFileTest, BrokenClipsReportTheFileAndField) {
    struct Case { const char* json; const char* field; };
    const Case cases[] = {
        {R"({"curves": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}]}]})",
         "curves[0].keys[0].value: expected a list of 3 numbers"},
        {R"({"curves": [{"property": "spin", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "curves[0].property: 'spin'"},
        {R"({"curves": [{"property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]})",
         "curves[0].keys[1].time: keys must be in time order"},
        {R"({"curves": [{"property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0, 0]}]}]})",
         "curves[0].keys[0].value: a rotation quaternion cannot be all zeros"},
        {R"({"curves": [{"property": "position", "keys": [{"time": "0", "value": [0, 0, 0]}]}]})",
         "curves[0].keys[0].time: expected a number"},
        {R"({"wrapMode": "forever"})", "wrapMode: 'forever'"},
        {R"({"lenght": 1})", "lenght: unknown field"},
        {R"({"length": 1, "events": [{"time": 2, "name": "Late"}]})", "events[0].time: must lie within the clip"},
        {R"({"length": 0.5, "curves": [{"property": "position", "keys": [{"time": 1, "value": [0, 0, 0]}]}]})",
         "length: is shorter than the last key"},
        {R"({"curves": [)", "not valid JSON"},
    };
    int i = 0;
    for (const Case& k : cases) {
        // A fresh name for each case keeps a result remembered from an earlier one out of the way.
        const std::string name = "Broken/Case" + std::to_string(i++);
        Write(name, k.json);
        EXPECT_EQ(AnimationClips::Load(name), nullptr) << k.json;
        const std::string file = AnimationClips::FileFor(name);
        // The message must give the file's path and then the field, so that a content author can
        // go straight to the bad entry.
        EXPECT_NE(AnimationClips::lastError().find(file + ": " + k.field), std::string::npos)
            << "got: " << AnimationClips::lastError();
    }
    // A missing clip is reported once, not on every use.
    EXPECT_EQ(AnimationClips::Load("Broken/Missing"), nullptr);
    // The repeat matters here: it must fail again without adding a second log line.
    EXPECT_EQ(AnimationClips::Load("Broken/Missing"), nullptr);
    EXPECT_EQ(LinesContaining("'Broken/Missing' not loaded"), 1);
    // A name that climbs out of the clip folder yields no clip.
    EXPECT_EQ(AnimationClips::Load("../escape"), nullptr);
}

TEST_F(ClipFileTest, ClipFileLoadsAndIsCached) {
    // One rotation curve may mix both notations: three numbers are Euler angles, four are a
    // quaternion. The second key is a yaw of 90 degrees. The length is left out on purpose of the
    // check further down.
    Write("Broken/Good", R"({"wrapMode": "pingPong", "curves": [
        {"path": "Arm/Hand", "property": "rotation", "interpolation": "smooth",
         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0.7071068, 0, 0.7071068]}]}],
        "events": [{"time": 0.25, "name": "Tick", "argument": "a"}]})");
    auto clip = AnimationClips::Load("Broken/Good");
    ASSERT_NE(clip, nullptr) << AnimationClips::lastError();
    // The short name is the last part of the path, while source keeps the whole of it.
    EXPECT_EQ(clip->name, "Good");
    EXPECT_EQ(clip->source, "Broken/Good");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);  // from the last key
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    ASSERT_EQ(clip->curves.size(), 1u);
    EXPECT_EQ(clip->curves[0].path, "Arm/Hand");
    ASSERT_EQ(clip->events.size(), 1u);
    EXPECT_EQ(clip->events[0].argument, "a");
    // Equality here means the same clip object, not a second one read from the file.
    EXPECT_EQ(AnimationClips::Load("Broken/Good"), clip);
}

// The shipped clips and controller are read by later code: they must stay loadable.
TEST_F(AnimTest, SampleContentLoads) {
    for (const char* name : {"Weapons/Fire", "Weapons/Reload", "Weapons/Idle", "Camera/Bob"}) {
        auto clip = AnimationClips::Load(name);
        // The assertion stops the test before the next line would use a null clip.
        ASSERT_NE(clip, nullptr) << AnimationClips::lastError();
        EXPECT_GT(clip->length, 0) << name;
    }
    // Fire and Reload return to the pose they start from; Bob loops.
    for (const char* name : {"Weapons/Fire", "Weapons/Reload"}) {
        auto clip = AnimationClips::Load(name);
        for (const auto& curve : clip->curves) {
            Vector4 a = curve.Sample(0), b = curve.Sample(clip->length);
            EXPECT_NEAR(a.x - b.x + a.y - b.y + a.z - b.z, 0.0f, 1e-6f) << name;
        }
    }
    EXPECT_EQ(AnimationClips::Load("Camera/Bob")->wrapMode, WrapMode::Loop);
    EXPECT_NE(AnimatorControllers::Load("Weapons/Gun"), nullptr) << AnimatorControllers::lastError();
    // Content that loads but logs a complaint fails here as well.
    EXPECT_TRUE(Log::Lines().empty());
}

}  // namespace
}  // namespace eng
