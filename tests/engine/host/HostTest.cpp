#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HostTypes.h"
#include "engine/host/ScenarioRunner.h"
#include "engine/ui/UITypes.h"

using namespace eng;

namespace {
// Records what the host answers, like the game's receiver would get it.
class Receiver : public Component {
public:
    std::vector<std::pair<std::string, std::string>> got;
    bool OnMessage(std::string_view m, const std::any& a) override {
        got.emplace_back(std::string(m), std::any_cast<std::string>(a));
        return true;
    }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Runtime::Reset();
        RegisterUITypes();
        RegisterHostTypes();
        auto h = std::make_unique<DesktopHost>();
        host = h.get();
        NativeHost::Use(std::move(h));
        receiver = GameObject::Create(NativeHost::ReceiverName())->AddComponent<Receiver>();
    }
    void TearDown() override {
        Runtime::Reset();
        NativeHost::Use(nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(1.0f / 60.0f);
    }
    DesktopHost* host = nullptr;
    Receiver* receiver = nullptr;
};
}  // namespace

TEST_F(HostTest, AnswersArriveBetweenFramesNotDuringTheCall) {
    host->Call("onChannelInfo", "");
    EXPECT_TRUE(receiver->got.empty());
    Frames(3);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].first, "callChannel");
    EXPECT_NE(receiver->got[0].second.find("\"channelName\""), std::string::npos);
    host->Call("CustomizeImg", "../../etc/passwd");
    host->Call("CustomizeImg", "7");
    Frames(3);
    ASSERT_EQ(receiver->got.size(), 3u);
    EXPECT_EQ(receiver->got[1].second, "../../etc/passwd_Ovl_") << "a name that is no number never reaches the disk";
    EXPECT_EQ(receiver->got[2].second, "7_Ovl_") << "no picture file: the built-in picture is used";
}

TEST_F(HostTest, VideoPaysAfterTheCountdownAndFailsWhenClosed) {
    host->Call("TestADShowVideo", "Coins");
    EXPECT_TRUE(host->videoShowing());
    Frames(60);
    EXPECT_TRUE(receiver->got.empty());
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
    Frames(200);
    EXPECT_EQ(receiver->got.size(), 2u) << "a closed video pays nothing later";
}

TEST_F(HostTest, QuitAndToasts) {
    host->Call("ADShowAlert", "Coins +100");
    EXPECT_EQ(host->toastText(), "Coins +100");
    Frames(130);
    EXPECT_EQ(host->toastText(), "");
    host->Call("ADShowQuit", "");
    EXPECT_TRUE(Runtime::Get().quitRequested());
}

TEST(ScenarioParseTest, ReadsQuotedArgumentsAndRefusesBadLines) {
    std::vector<ScenarioRunner::Step> steps;
    std::string error;
    ASSERT_TRUE(ScenarioRunner::Parse("# comment\n\nset-pref \"Agree to the privacy policy\" string Agreed\n"
                                      "host send callChannel {\"a\": 1}\nwait-until scene Menu within 8\n",
                                      "s.scenario", steps, error))
        << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].args[1], "Agree to the privacy policy");
    EXPECT_EQ(steps[1].rest, "callChannel {\"a\": 1}");
    struct Case { const char* text; const char* message; };
    for (Case c : {Case{"tap", "s.scenario:1: tap: tap <Type>.<field>"}, Case{"fly away", "unknown verb 'fly'"},
                   Case{"set-pref k bool 1", "set-pref <key> int|float|string <value>"},
                   Case{"expect text A.b \"open", "a quoted argument is not closed"},
                   Case{"host video maybe", "host video success|fail|silent"},
                   Case{"wait-frames 9223372036854775807", ""},
                   Case{"wait-frames 9223372036854775808", "'9223372036854775808' is not a number of frames"},
                   Case{"wait-frames -1", "is not a number of frames"},
                   Case{"wait 1e300", "'1e300' seconds is more than a century"},
                   Case{"set-pref K int 4294967297", "'4294967297' does not fit an int pref (-2147483648 to 2147483647)"},
                   Case{"set-pref K int 2147483647", ""},
                   Case{"set-pref K float 1e300", "'1e300' does not fit a float pref"},
                   Case{"set-pref K float inf", "'inf' is not a number"},
                   Case{"clock advance -1e300", "is not a number of seconds"},
                   Case{"clock set 2026-02-30T08:00:00", "is not a date and time"}}) {
        steps.clear();
        error.clear();
        bool read = ScenarioRunner::Parse(c.text, "s.scenario", steps, error);
        if (!*c.message) {
            EXPECT_TRUE(read) << c.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(read) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// A folder's own verbs and conditions: checked when the script is read, run between
// frames, failing at their line; a condition serves both expect and wait-until.
TEST(ScenarioVerbTest, AddedVerbsAndConditionsRunLikeBuiltIns) {
    Log::SetEcho(false);
    Runtime::Reset();
    Log::Clear();
    static int poked = 0;
    auto one = [](const char* usage) {
        return [usage](const std::vector<std::string>& a) { return a.size() == 2 ? std::string() : std::string(usage); };
    };
    ASSERT_TRUE(ScenarioRunner::AddVerb("poke", one("poke <n>"), [](const ScenarioRunner::Step& s) {
        poked += std::stoi(s.args[1]);
        return s.RestAfter(1) == "0" ? std::string("a poke of nothing") : std::string();
    }));
    ASSERT_TRUE(ScenarioRunner::AddCondition("poked", one("poked <n>"), [](const std::vector<std::string>& c) {
        return std::to_string(poked) == c[1] ? std::string() : "found " + std::to_string(poked);
    }));
    ASSERT_TRUE(ScenarioRunner::AddCondition("frame", one("frame <n>"), [](const std::vector<std::string>& c) {
        return Runtime::Get().frameCount() >= std::stoull(c[1]) ? std::string() : std::string("earlier");
    }));
    EXPECT_FALSE(ScenarioRunner::AddVerb("wait", one(""), nullptr)) << "a built-in verb stays";
    EXPECT_FALSE(ScenarioRunner::AddVerb("poke", one(""), nullptr)) << "the first one added stays";
    EXPECT_FALSE(ScenarioRunner::AddCondition("scene", one(""), nullptr));

    std::vector<ScenarioRunner::Step> steps;
    std::string error;
    EXPECT_FALSE(ScenarioRunner::Parse("poke", "s.scenario", steps, error));
    EXPECT_EQ(error, "s.scenario:1: poke: poke <n>");

    struct Case { std::string script; int exitCode; std::string line; };
    for (const Case& c : {Case{"poke 2\nexpect poked 2\nwait-until frame 5 within 1\nexpect frame 5\npoke \"3\"\nexpect poked 5\n", 0, ""},
                          Case{"poke 2\n# the count is 2\nexpect poked 9\npoke 1\n", 1, ":3: expect poked 9: found 2"},
                          Case{"wait-until frame 1000 within 0.1\n", 1, ":1: wait-until frame 1000 within 0.1: not true within the time: earlier"},
                          Case{"poke 0\n", 1, ":1: poke 0: a poke of nothing"},
                          Case{"wait-until poked 1 2\n", 1, ":1: wait-until poked 1 2: poked <n>"}}) {
        poked = 0;
        Runtime::Reset();
        Log::Clear();
        std::string file = ::testing::TempDir() + "added-verbs.scenario";
        { std::ofstream(file) << c.script; }
        ASSERT_TRUE(ScenarioRunner::Start(file, error)) << error;
        for (int i = 0; i < 200 && !Runtime::Get().quitRequested(); ++i) Runtime::Get().Step(1.0f / 60.0f);
        EXPECT_TRUE(Runtime::Get().quitRequested()) << c.script;
        EXPECT_EQ(Runtime::Get().exitCode(), c.exitCode) << c.script;
        if (!c.line.empty()) {
            EXPECT_TRUE(Log::Contains(file + c.line)) << c.script;
        }
    }
    Runtime::Reset();
    NativeHost::Use(nullptr);
}

TEST(ScenarioParseTest, EchoesOddLinesEscapedAndCut) {
    using namespace std::string_literals;
    std::vector<ScenarioRunner::Step> steps;
    std::string error;
    EXPECT_FALSE(ScenarioRunner::Parse("wait\0 1\x1b[2J\n"s, "s.scenario", steps, error));
    EXPECT_EQ(error, "s.scenario:1: wait\\x00 1\\x1b[2J: unknown verb 'wait\\x00'");
    std::string huge = "fly " + std::string(10 * 1024 * 1024, 'x');
    EXPECT_FALSE(ScenarioRunner::Parse(huge, "s.scenario", steps, error));
    EXPECT_LT(error.size(), 1000u) << "a 10 MB line is not echoed whole";
    EXPECT_NE(error.find("... (10485764 bytes)"), std::string::npos) << error.substr(0, 400);
}
