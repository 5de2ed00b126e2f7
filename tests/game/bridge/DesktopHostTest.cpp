// The desktop host plays the phone's host: channel file, pictures, the video overlay,
// toasts and quitting; and the scenario verbs that script its answers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/ScenarioRunner.h"
#include "game/Game.h"
#include "game/bridge/DesktopHost.h"
#include "tests/engine/host/RecordingReceiver.h"

using namespace eng;

namespace {
using Receiver = RecordingReceiver;

class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Echo goes off before the reset and the registration, so neither of them can print into
        // the test output.
        Log::SetEcho(false);
        ResetGame();
        RegisterGame(GameHost::Desktop);
        // The cast gives null unless the registration above has made the desktop host current. The
        // tests use the pointer without a check, so the order matters.
        host = dynamic_cast<DesktopHost*>(&NativeHost::Current());
        // Answers are delivered by object name, so the recording component has to sit on an object
        // called exactly what the host asks for.
        receiver = GameObject::Create(NativeHost::ReceiverName())->AddComponent<Receiver>();
    }
    void TearDown() override { ResetGame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(1.0f / 60.0f);
    }
    DesktopHost* host = nullptr;
    Receiver* receiver = nullptr;
};
}  // namespace

TEST_F(DesktopHostTest, AnswersArriveBetweenFramesNotDuringTheCall) {
    host->Call("onChannelInfo", "");
    // Nothing has arrived straight after the call: the answer waits for a later step, so game code
    // is never re-entered from inside its own request.
    EXPECT_TRUE(receiver->got.empty());
    Frames(3);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].first, "callChannel");
    EXPECT_NE(receiver->got[0].second.find("\"channelName\""), std::string::npos);
    host->Call("CustomizeImg", "../../etc/passwd");
    host->Call("CustomizeImg", "7");
    Frames(3);
    // One answer from before plus one for each picture request. The indices below also rely on
    // answers keeping the order of the calls.
    ASSERT_EQ(receiver->got.size(), 3u);
    EXPECT_EQ(receiver->got[1].second, "../../etc/passwd_Ovl_") << "a name that is no number never reaches the disk";
    EXPECT_EQ(receiver->got[2].second, "7_Ovl_") << "no picture file: the built-in picture is used";
}

TEST_F(DesktopHostTest, VideoPaysAfterTheCountdownAndFailsWhenClosed) {
    host->Call("TestADShowVideo", "Coins");
    EXPECT_TRUE(host->videoShowing());
    Frames(60);
    EXPECT_TRUE(receiver->got.empty());
    // 60 frames (1 s) were too few to pay; with these it is 190, about 3.2 s, so the countdown has
    // to end between the two.
    Frames(130);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0], std::make_pair(std::string("callMsg"), std::string("Coins")));
    EXPECT_FALSE(host->videoShowing());

    host->Call("ADShowVideo", "Brawns");
    Frames(5);
    host->CloseVideo();
    Frames(2);
    ASSERT_EQ(receiver->got.size(), 2u);
    EXPECT_EQ(receiver->got[1].first, "callFail");
    // 200 frames is more than the 190 that were enough for the first video to pay, so a countdown
    // left running would show up as a third answer.
    Frames(200);
    EXPECT_EQ(receiver->got.size(), 2u) << "a closed video pays nothing later";
}

TEST_F(DesktopHostTest, QuitAndToasts) {
    host->Call("ADShowAlert", "Coins +100");
    EXPECT_EQ(host->toastText(), "Coins +100");
    // 130 frames is about 2.2 s, by which time the toast must have cleared itself to an empty
    // text.
    Frames(130);
    EXPECT_EQ(host->toastText(), "");
    host->Call("ADShowQuit", "");
    EXPECT_TRUE(Runtime::Get().quitRequested());
}

TEST_F(DesktopHostTest, HostVerbsAreCheckedWhenTheScriptIsRead) {
    std::vector<ScenarioRunner::Step> steps;
    std::string error;
    EXPECT_TRUE(ScenarioRunner::Parse("host send callChannel {\"a\": 1}\nhost video fail\nhost image 2 none\n", "s.scenario",
                                      steps, error))
        << error;
    // Skips the three words "host", "send" and "callChannel" and returns the remainder untouched,
    // so a JSON argument may contain spaces.
    EXPECT_EQ(steps[0].RestAfter(3), "{\"a\": 1}");
    for (const char* bad : {"host video maybe", "host", "host image 2", "host fly"}) {
        EXPECT_FALSE(ScenarioRunner::Parse(bad, "s.scenario", steps, error)) << bad;
        EXPECT_EQ(error.rfind(std::string("s.scenario:1: ") + bad + ": ", 0), 0u) << error;
    }
}
