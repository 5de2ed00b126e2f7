/*
 * Runs the language choice, the translated labels and the advert commands against a host that
 * keeps what it is sent. A test sets the static LanguageManager::mLanguage, or lets a manager
 * component pick it, then reads a label's text or the host's command list. Questions to the host
 * take two steps: an AdShow call hands over the actions, and the test then plays the answer
 * through the ClientIdeMessage receiver that SetUp creates. The language and the command list are
 * shared state, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/host/NativeHost.h"
#include "engine/platform/Culture.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/LanguageTextComponent.h"

using namespace eng;

namespace {
// The override can stay empty because the tests read what was sent from commands(), not from
// anything stored here.
class Recorder : public NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

class LanguageTest : public ::testing::Test {
protected:
    // The log is emptied after the reset, so lines written by the reset cannot satisfy a later
    // Log::Contains.
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        Log::Clear();
        RegisterGame(GameHost::None);
        auto h = std::make_unique<Recorder>();
        // Taken before the move, since h is empty afterwards. NativeHost owns the recorder from
        // then on and this pointer only looks at it.
        host = h.get();
        NativeHost::Use(std::move(h));
        GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    }
    void TearDown() override { ResetGame(); }
    static LanguageTextComponent* Label(const std::string& ch, const std::string& en) {
        GameObject* go = GameObject::Create("Label");
        // Kept inactive until both texts are set, so the component finds them when activation
        // makes it apply the language. Set mLanguage before building a label.
        go->SetActive(false);
        go->AddComponent<Text>();
        auto* l = go->AddComponent<LanguageTextComponent>();
        l->ChineseText = ch;
        l->EnglishText = en;
        go->SetActive(true);
        return l;
    }
    static std::string Shown(LanguageTextComponent* l) { return l->GetComponent<Text>()->text; }
    Recorder* host = nullptr;
};

EnvReader Env(std::map<std::string, std::string> vars) {
    // The map is captured by copy because the reader outlives the parameter. A name that is not in
    // the map gives nullopt, like an unset variable.
    return [vars](std::string_view name) -> std::optional<std::string> {
        auto it = vars.find(std::string(name));
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}
}  // namespace

TEST_F(LanguageTest, DeviceLanguageDecidesOnceForTheRun) {
    struct Case {
        const char* lang;
        Language expected;
    };
    // Simplified and traditional Chinese both count as Chinese, in the underscore and the hyphen
    // spelling. Other languages, Japanese included, fall back to English.
    for (Case c : {Case{"zh_CN.UTF-8", Language::Chinese}, Case{"zh_TW.UTF-8", Language::Chinese},
                   Case{"zh-Hant", Language::Chinese}, Case{"ja_JP.UTF-8", Language::English},
                   Case{"en_GB.UTF-8", Language::English}, Case{"de_DE", Language::English}})
        EXPECT_EQ(LanguageManager::FromSystemLanguage(DetectSystemLanguage(Env({{"LANG", c.lang}}))), c.expected)
            << c.lang;

    SetLanguageOverride(SystemLanguage::Chinese);
    GameObject* first = GameObject::Create("LanguageManager");
    first->AddComponent<LanguageManager>();
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_TRUE(Log::Contains("=======================Chinese"));

    // A later scene's manager goes at once and the choice stays.
    SetLanguageOverride(SystemLanguage::English);
    GameObject* second = GameObject::Create("LanguageManager");
    second->AddComponent<LanguageManager>();
    // The surplus manager is still found until a frame has run, so the count of one is checked
    // after this step.
    Runtime::Get().Step(1.0f / 60);
    EXPECT_EQ(LanguageManager::mLanguage, Language::Chinese);
    EXPECT_EQ(FindObjectsOfType<LanguageManager>().size(), 1u);
}

TEST_F(LanguageTest, LabelsUseTheReplacementTableAndLineBreaks) {
    LanguageManager::mLanguage = Language::Chinese;
    struct Case {
        const char* stored;
        const char* shown;
    };
    // The stored text is matched as a whole: "加载" becomes "加载中", but "加载游戏", which merely starts
    // with it, stays as it is.
    for (Case c : {Case{"对", "确定"}, Case{"不", "取消"}, Case{"加载", "加载中"}, Case{"戏", "开始"},
                   Case{"附件", "配件"}, Case{"范围", "开始射击"}, Case{"加载游戏", "加载游戏"}})
        EXPECT_EQ(Shown(Label(c.stored, "Loading")), c.shown) << c.stored;

    LanguageManager::mLanguage = Language::English;
    LanguageTextComponent* l = Label("加载", "Two*Lines");
    // The star turns into a line break on the way to the Text component, while the stored
    // EnglishText keeps it.
    EXPECT_EQ(Shown(l), "Two\nLines");
    EXPECT_EQ(l->EnglishText, "Two*Lines") << "the English text is not replaced";
    // In memory the input holds a backslash followed by n, not a line break. That pair and the
    // star each become one break, and a backslash before another letter is left alone.
    EXPECT_EQ(FormatLanguageText("a\\nb*c"), "a\nb\nc");
    EXPECT_EQ(FormatLanguageText("back\\slash"), "back\\slash");

    // A scene load re-applies the language to every label, hidden ones too.
    l->gameObject()->SetActive(false);
    LanguageManager::mLanguage = Language::Chinese;
    LanguageManager::ChangLanguge();
    EXPECT_EQ(Shown(l), "加载中");
}

TEST_F(LanguageTest, MessagesFollowTheLanguage) {
    LanguageManager::mLanguage = Language::Chinese;
    EXPECT_EQ(AdShow::AdFanYi("金币", "Coins"), "金币");
    AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
    LanguageManager::mLanguage = Language::English;
    AdShow::AdAlert("领取金币失败!", "Failed to collect coins!");
    // The two alerts are read from the end of the list, so commands sent earlier do not shift
    // them. The size check guards the index size() - 2.
    ASSERT_GE(host->commands().size(), 2u);
    auto& cmds = host->commands();
    EXPECT_EQ(cmds[cmds.size() - 2].method, "ADShowAlert");
    EXPECT_EQ(cmds[cmds.size() - 2].parameter, "领取金币失败!");
    EXPECT_EQ(cmds.back().parameter, "Failed to collect coins!");
}

TEST_F(LanguageTest, AdvertMomentsSendTheirPlacements) {
    struct Case {
        void (*fn)();
        const char* method;
        const char* parameter;
    };
    const Case cases[] = {
        {AdShow::AdCom, "ADShowNative", "101"},      {AdShow::AdLoad, "ADShowNative", "102"},
        {AdShow::AdLoadEnd, "ADShowNative", "144"},  {AdShow::AdWin, "TestADShowNative", "103"},
        {AdShow::AdLost, "TestADShowNative", "104"}, {AdShow::AdLevelChoose, "ADShowNative", "105"},
        {AdShow::AdHome, "ADShowNative", "106"},     {AdShow::AdInGame, "ADShowNative", "108"},
        {AdShow::AdQuit, "ADShowQuit", ""},          {AdShow::AdYscl, "YinSiZhengCe", ""},
        {AdShow::AdMore, "ADShowMoreExciting", ""},  {AdShow::AdVibShort, "onVibrateShort", ""},
    };
    // Each call must leave its own command last in the list, with an empty parameter where the
    // moment has no placement.
    for (const Case& c : cases) {
        c.fn();
        EXPECT_EQ(host->commands().back().method, c.method);
        EXPECT_EQ(host->commands().back().parameter, c.parameter);
    }
    // A pause sends two commands, so they are located from the count taken beforehand: first the
    // native advert with 101, as AdCom sends, then the interstitial.
    size_t before = host->commands().size();
    AdShow::AdPause();
    ASSERT_EQ(host->commands().size(), before + 2);
    EXPECT_EQ(host->commands()[before].parameter, "101");
    EXPECT_EQ(host->commands()[before + 1].method, "TestADInterstitial");
}

TEST_F(LanguageTest, QuitFromRunsTheActionTheChannelAllows) {
    auto* receiver = ClientIdeMessage::Instance.get();
    ASSERT_NE(receiver, nullptr);
    int shown = 0, exited = 0;
    // The first action runs on showExit true and the second on false. The third request has no
    // exit action, and a false answer to it must run nothing, which leaves both counters at 1.
    AdShow::AdQuitFrom([&] { ++shown; }, [&] { ++exited; });
    receiver->callChannel(R"({"showExit": true})");
    AdShow::AdQuitFrom([&] { ++shown; }, [&] { ++exited; });
    receiver->callChannel(R"({"showExit": false})");
    AdShow::AdQuitFrom([&] { ++shown; }, nullptr);
    receiver->callChannel(R"({"showExit": false})");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(exited, 1);
    int oppo = 0;
    // A different channel name uses up the request without running its action. Had the first
    // request stayed pending, the second answer would have raised the count to 2.
    AdShow::AdIsOppo([&] { ++oppo; });
    receiver->callChannel(R"({"channelName": "vivo"})");
    AdShow::AdIsOppo([&] { ++oppo; });
    receiver->callChannel(R"({"channelName": "oppo"})");
    EXPECT_EQ(oppo, 1);
}

TEST_F(LanguageTest, DayDiffCountsCalendarDays) {
    struct Case {
        DateTime start, end;
        int days;
    };
    // Fields run from year to second. Two minutes across midnight count as 1 day, almost 24 hours
    // within one date as 0, so the clock time must not enter the result.
    const Case cases[] = {
        {{2026, 3, 10, 23, 59, 0}, {2026, 3, 11, 0, 1, 0}, 1},    // across midnight
        {{2026, 3, 10, 0, 0, 1}, {2026, 3, 10, 23, 59, 59}, 0},   // the same day
        {{2026, 1, 31, 22, 0, 0}, {2026, 2, 1, 8, 0, 0}, 1},      // month end
        {{2028, 2, 28, 12, 0, 0}, {2028, 3, 1, 12, 0, 0}, 2},     // leap February
        {{2026, 12, 31, 23, 59, 0}, {2027, 1, 1, 0, 0, 30}, 1},   // year end
        {{2026, 12, 25, 10, 0, 0}, {2027, 1, 3, 9, 0, 0}, 9},
        {{2026, 3, 11, 0, 1, 0}, {2026, 3, 10, 23, 59, 0}, -1},   // end before start
    };
    // The difference must not depend on how the current culture writes dates, so the same cases
    // run under three of them.
    for (const char* culture : {"en_US", "zh_CN", "de_DE"}) {
        Culture::SetCurrent(culture);
        for (const Case& c : cases)
            EXPECT_EQ(AdShow::AdDayDiff(c.start, c.end), c.days) << culture << " " << c.start.month << "/" << c.start.day;
    }
}
