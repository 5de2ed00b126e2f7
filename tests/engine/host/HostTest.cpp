/*
 * Checks how a native host's answers travel back to a game object, and how scenario scripts are
 * read and run. A host subclass turns a call into a delayed answer, which later frames deliver to
 * the object carrying the receiver name. Scripts are either parsed from text into steps, or
 * written to a temporary file, started, and stepped until the runtime asks to quit. Runtime, log
 * and host are shared by the whole process, so the tests that run frames reset the first two at
 * the start and drop the host at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/NativeHost.h"
#include "engine/host/ScenarioRunner.h"
#include "tests/engine/host/RecordingReceiver.h"

using namespace eng;

namespace {
using Receiver = RecordingReceiver;

// Answers "ping" with "pong" two frames later; everything else is only recorded.
class EchoHost : public NativeHost {
protected:
    // The 2 is the delay in frames. Recording is done by Call itself, so a method without an
    // answer still shows up in commands().
    void OnCall(const std::string& method, const std::string& parameter) override {
        if (method == "ping") Answer("pong", parameter, 2);
    }
};
}  // namespace

TEST(NativeHostTest, AnswersReachTheNamedReceiverBetweenFrames) {
    Log::SetEcho(false);
    Runtime::Reset();
    Log::Clear();
    auto h = std::make_unique<EchoHost>();
    // Use takes over the ownership, so this plain pointer is kept for calling the host. It is
    // valid until the host is replaced at the end of the test.
    NativeHost* host = h.get();
    NativeHost::Use(std::move(h));
    NativeHost::SetReceiverName("Receiver");
    auto* receiver = GameObject::Create("Receiver")->AddComponent<Receiver>();
    host->Call("ping", "1");
    host->Call("log only", "x");
    ASSERT_EQ(host->commands().size(), 2u);
    EXPECT_EQ(host->commands()[1].method, "log only");
    // The list has to be empty before each of the three steps. An answer asked for between frames
    // with a delay of 2 is thus still waiting after two steps and arrives during the third.
    for (int frame = 1; frame <= 3; ++frame) {
        EXPECT_TRUE(receiver->got.empty()) << "delivered early, before frame " << frame;
        Runtime::Get().Step(1.0f / 60.0f);
    }
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0], std::make_pair(std::string("pong"), std::string("1")));

    Destroy(receiver->gameObject());
    // Lets the destruction go through, so that the next answer finds no object of that name. The
    // receiver pointer must not be used from here on.
    Runtime::Get().Step(1.0f / 60.0f);
    host->Answer("pong", "2");
    for (int i = 0; i < 2; ++i) Runtime::Get().Step(1.0f / 60.0f);
    EXPECT_TRUE(Log::Contains("native host: no receiver 'Receiver' for pong"));
    Runtime::Reset();
    NativeHost::Use(nullptr);
    NativeHost::SetReceiverName("");
}

TEST(ScenarioParseTest, ReadsQuotedArgumentsAndRefusesBadLines) {
    std::vector<ScenarioRunner::Step> steps;
    std::string error;
    ASSERT_TRUE(ScenarioRunner::Parse("# comment\n\nset-pref \"Agree to the privacy policy\" string Agreed\n"
                                      "expect log \"a b\"   c\nwait-until scene Menu within 8\n",
                                      "s.scenario", steps, error))
        << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].args[1], "Agree to the privacy policy");
    EXPECT_EQ(steps[1].RestAfter(2), "\"a b\"   c") << "the rest of the line as written";
    struct Case { const char* text; const char* message; };
    // An empty message means that the line must be accepted; otherwise the error has to contain
    // the text. The number pairs sit on the edges of their types: 9223372036854775807 is the
    // largest signed 64-bit value and one more is refused. 4294967297 would turn into 1 if it were
    // cut to 32 bits, so it has to be refused by range.
    for (Case c : {Case{"tap", "s.scenario:1: tap: tap <Type>.<field>"}, Case{"fly away", "unknown verb 'fly'"},
                   Case{"set-pref k bool 1", "set-pref <key> int|float|string <value>"},
                   Case{"expect text A.b \"open", "a quoted argument is not closed"},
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
    // Being static, it can be used by the lambdas without a capture, and it stays valid however
    // long the runner keeps them.
    static int poked = 0;
    // Makes a shape check that accepts exactly one argument. The word list includes the verb or
    // condition itself, hence the 2. An empty string means accepted, and other text is the error.
    auto one = [](const char* usage) {
        return [usage](const std::vector<std::string>& a) { return a.size() == 2 ? std::string() : std::string(usage); };
    };
    // The action follows the same convention as the check: an empty result is success, and other
    // text becomes the reason for the failure.
    ASSERT_TRUE(ScenarioRunner::AddVerb("poke", one("poke <n>"), [](const ScenarioRunner::Step& s) {
        poked += std::stoi(s.args[1]);
        return s.RestAfter(1) == "0" ? std::string("a poke of nothing") : std::string();
    }));
    ASSERT_TRUE(ScenarioRunner::AddCondition("poked", one("poked <n>"), [](const std::vector<std::string>& c) {
        return std::to_string(poked) == c[1] ? std::string() : "found " + std::to_string(poked);
    }));
    // Compares with >= so that the condition stays true once reached. The script can then wait for
    // frame 5 and still pass 'expect frame 5' if that step runs a frame later.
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
    // The first script adds 2 and then a quoted 3, giving 5. The last one is expected to start and
    // then fail at its line with the usage text, because 'poked 1 2' has three words where the
    // check wants two.
    for (const Case& c : {Case{"poke 2\nexpect poked 2\nwait-until frame 5 within 1\nexpect frame 5\npoke \"3\"\nexpect poked 5\n", 0, ""},
                          Case{"poke 2\n# the count is 2\nexpect poked 9\npoke 1\n", 1, ":3: expect poked 9: found 2"},
                          Case{"wait-until frame 1000 within 0.1\n", 1, ":1: wait-until frame 1000 within 0.1: not true within the time: earlier"},
                          Case{"poke 0\n", 1, ":1: poke 0: a poke of nothing"},
                          Case{"wait-until poked 1 2\n", 1, ":1: wait-until poked 1 2: poked <n>"}}) {
        // The count outlives the runtime reset, so it is cleared by hand for each script.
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
    // The s suffix keeps the whole text; as a plain C string it would end at the zero byte. That
    // byte belongs to the first word, so the verb is not 'wait' and is refused, with both control
    // bytes written out as \x00 and \x1b.
    EXPECT_FALSE(ScenarioRunner::Parse("wait\0 1\x1b[2J\n"s, "s.scenario", steps, error));
    EXPECT_EQ(error, "s.scenario:1: wait\\x00 1\\x1b[2J: unknown verb 'wait\\x00'");
    // The line is 4 bytes of "fly " plus 10 x 1024 x 1024 = 10485760 letters, which gives the
    // 10485764 that the shortened echo has to report.
    std::string huge = "fly " + std::string(10 * 1024 * 1024, 'x');
    EXPECT_FALSE(ScenarioRunner::Parse(huge, "s.scenario", steps, error));
    EXPECT_LT(error.size(), 1000u) << "a 10 MB line is not echoed whole";
    EXPECT_NE(error.find("... (10485764 bytes)"), std::string::npos) << error.substr(0, 400);
}
