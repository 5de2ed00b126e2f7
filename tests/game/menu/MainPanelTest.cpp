/*
 * Checks the hub panel against a stored economy and a clock that the tests move by hand. The hub
 * reads the brawn count and a time stamp from BrawnManager, adds one brawn per 300 s once more
 * than that has passed, up to 10, and writes the stamp anew. A marker in Prefs tells it whether to
 * write first-launch defaults, so tests that prepare their own stamp set the marker before opening
 * the hub. Requests for pictures and channel data wait in the receiver until a test answers them.
 */
#include <chrono>

#include "engine/core/Time.h"
#include "engine/render/Sprites.h"
#include "game/menu/MainPanel.h"
#include "game/menu/SignPanel.h"
#include "HubFixture.h"

using eng::Prefs;

namespace {
class MainPanelTest : public HubFixture {
protected:
    // Opens the hub and runs its first frame (Init).
    MainPanel* OpenHub() {
        MainPanel* hub = ui().ShowPanel<MainPanel>();
        // A fatal ASSERT cannot be used in a function that returns a value, so callers check the
        // pointer themselves where they need to stop.
        EXPECT_NE(hub, nullptr);
        Frames(1);
        return hub;
    }
    // A missing label gives a text that matches no expected value, so the comparison fails instead
    // of crashing.
    static std::string TextOf(const eng::Handle<eng::Text>& t) { return t ? t->text : "<none>"; }
    using HubFixture::Shown;
    static bool Visible(const eng::Handle<eng::Text>& t) { return t && t->gameObject()->activeInHierarchy(); }
    BrawnManager& store = BrawnManager::Instance();
};
}  // namespace

TEST_F(MainPanelTest, FreshInstallWritesTheDefaultsOnceAndShowsThem) {
    MainPanel* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(TemplateProblems(), "");
    EXPECT_EQ(TextOf(hub->coins), "0");
    EXPECT_EQ(TextOf(hub->brawns), "10/10");
    EXPECT_FALSE(Visible(hub->brawnsTime)) << "the clock only shows below the cap";
    EXPECT_EQ(Prefs::GetInt("FirstPoliceTestValue"), 1);
    EXPECT_EQ(Prefs::GetInt("TestLevels"), 1);
    EXPECT_EQ(Prefs::GetString("TestBrawnsTime"), eng::Culture::FormatGeneral(Noon()));
    EXPECT_EQ(Count("ADShowNative", "106"), 1) << "opening the hub is the home advert moment";
    EXPECT_EQ(Count("CustomizeImg", "3"), 1);

    // A later hub (a second launch) finds the marker and leaves the economy alone.
    store.SetBrawns(4);
    store.SetLevels(6);
    ui().HidePanel<MainPanel>();
    Frames(60);
    // The first hub has to be destroyed, so that the next opening runs the first-launch check
    // again.
    ASSERT_EQ(UIManager::FindRegistered("MainPanel"), nullptr);
    hub = OpenHub();
    EXPECT_EQ(TextOf(hub->brawns), "4/10");
    EXPECT_TRUE(Visible(hub->brawnsTime));
    EXPECT_EQ(Prefs::GetInt("TestLevels"), 6);
}

TEST_F(MainPanelTest, RefillClockTable) {
    // Marks the install as known, so that opening the hub does not overwrite the economy with
    // defaults.
    Prefs::SetInt("FirstPoliceTestValue", 1);
    MainPanel* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    struct Case {
        int count, age;
        int expected;
        const char* clock;
        bool renewed;
    };
    // The age is divided by 300 to give the brawns to add, and the clock is the age itself as
    // minutes and seconds without padding: 899 s gives 2 brawns, 7 to 9, and shows 14:59. For -200
    // s both parts keep the sign, as -200 / 60 = -3 and -200 % 60 = -20.
    const Case cases[] = {
        {7, 301, 8, "5:1", true},
        {7, 899, 9, "14:59", true},  // two periods; the 299 s beyond them are dropped
        {9, 3600, 10, "0:0", true},  // twelve periods, capped (an hour shows 0 minutes)
        {7, 300, 7, "5:0", false},   // strictly more than a period is needed
        {7, -200, 7, "-3:-20", false},  // the device clock went back: a negative span
        {10, 301, 10, "5:1", true},  // at the cap the refill only renews the stamp
        {3, 0, 3, "0:0", false},
    };
    const std::string now = eng::Culture::FormatGeneral(eng::DateTime::Now());
    for (const Case& c : cases) {
        store.SetBrawns(c.count);
        const std::string stamp = StampSecondsAgo(c.age);
        store.SetGetBrawnsTime(stamp);
        hub->GetBrawn();
        SCOPED_TRACE(std::to_string(c.count) + " brawns, stamp " + std::to_string(c.age) + " s old");
        EXPECT_EQ(store.Brawns(), c.expected);
        EXPECT_EQ(Prefs::GetInt("TestBrawns"), c.expected);
        EXPECT_EQ(hub->timeSpan.count(), c.age);
        EXPECT_EQ(TextOf(hub->brawnsTime), c.clock);
        EXPECT_EQ(store.GetBrawnsTime(), c.renewed ? now : stamp);
        if (c.renewed) {
            EXPECT_EQ(TextOf(hub->brawns), std::to_string(c.expected) + "/10");
            EXPECT_EQ(Visible(hub->brawnsTime), c.expected < 10);
        }
    }
}

TEST_F(MainPanelTest, ClockRunsEveryFrameAndTheNextRefillComesAPeriodLater) {
    Prefs::SetInt("FirstPoliceTestValue", 1);
    store.SetBrawns(7);
    store.SetGetBrawnsTime(StampSecondsAgo(899));
    MainPanel* hub = OpenHub();
    // The refill restarts the clock at now and drops the 299 s left over from two periods. Had
    // they been kept, the 300 s added below would make 599 and already bring the tenth brawn.
    EXPECT_EQ(store.Brawns(), 9);
    eng::LocalClock::Advance(300);
    Frames(1);
    EXPECT_EQ(store.Brawns(), 9) << "exactly one period after the refill frame";
    eng::LocalClock::Advance(1);
    Frames(1);
    EXPECT_EQ(store.Brawns(), 10);
    EXPECT_EQ(TextOf(hub->brawns), "10/10");
    EXPECT_FALSE(Visible(hub->brawnsTime));
}

TEST_F(MainPanelTest, UnreadableStampRestartsTheClockInsteadOfFailingEveryFrame) {
    Prefs::SetInt("FirstPoliceTestValue", 1);
    // The last one has the shape of a date, but month 13 and day 45 do not exist, so matching the
    // layout alone is not enough to accept a stamp.
    for (const std::string& bad : {std::string("not a date"), std::string(""), std::string("13/45/26, 4:05:06 PM")}) {
        SCOPED_TRACE("stamp '" + bad + "'");
        // Each stamp needs a freshly opened hub, so the previous objects are dropped along with
        // the log. The receiver goes with them and is made anew before the hub opens.
        eng::Runtime::Reset();
        eng::Log::Clear();
        receiver = eng::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        store.SetBrawns(5);
        store.SetGetBrawnsTime(bad);
        MainPanel* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(store.GetBrawnsTime(), eng::Culture::FormatGeneral(eng::DateTime::Now())) << "rewritten as now";
        EXPECT_EQ(Prefs::GetString("TestBrawnsTime"), store.GetBrawnsTime());
        EXPECT_EQ(store.Brawns(), 5) << "no refill for an unknown span";
        EXPECT_EQ(TextOf(hub->brawnsTime), "0:0");
        Frames(10);
        int mentions = 0;
        // The comparison adds 0 or 1. Ten further frames have run by now, so a stamp that was not
        // rewritten would have been reported again on them.
        for (const auto& line : eng::Log::Lines()) mentions += line.find("cannot be read as a date") != std::string::npos;
        EXPECT_EQ(mentions, 1) << "reported once, then the clock runs normally";
        eng::LocalClock::Advance(301);
        Frames(1);
        EXPECT_EQ(store.Brawns(), 6);
    }
}

// A stamp written while the system ran another culture keeps the clock going.
TEST_F(MainPanelTest, RefillClockSurvivesAChangeOfCulture) {
    Prefs::SetInt("FirstPoliceTestValue", 1);
    MainPanel* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    for (const char* writer : eng::Culture::kStoredCultures) {
        for (const char* reader : eng::Culture::kStoredCultures) {
            SCOPED_TRACE(std::string(writer) + " then " + reader);
            eng::Culture::SetCurrent(writer);
            store.SetBrawns(7);
            store.SetGetBrawnsTime(StampSecondsAgo(301));
            eng::Culture::SetCurrent(reader);
            hub->GetBrawn();
            EXPECT_EQ(hub->timeSpan.count(), 301);
            EXPECT_EQ(store.Brawns(), 8);
            EXPECT_EQ(store.GetBrawnsTime(), eng::Culture::FormatGeneral(eng::DateTime::Now())) << "renewed in the reader's form";
        }
    }
    // The current culture is shared by the whole process, so it is put back for the tests that
    // follow.
    eng::Culture::SetCurrent("en_US");
}

TEST_F(MainPanelTest, ChannelDecidesTheMoreGamesAndPrivacyButtons) {
    MainPanel* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(Shown(hub->moveBtn) && Shown(hub->privacyBtn));
    // Answers channel requests until none waits. The limit of eight stops the loop should a
    // callback keep asking again.
    for (int guard = 0; guard < 8 && !receiver->ActionCh.empty(); ++guard)
        receiver->callChannel(R"({"channelName": "test", "moreGames": false, "ysclBtn": true})");
    EXPECT_FALSE(Shown(hub->moveBtn));
    EXPECT_TRUE(Shown(hub->privacyBtn));
}

TEST_F(MainPanelTest, CountersFollowTheStoreAndButtonsOpenTheirPanels) {
    MainPanel* hub = OpenHub();
    BrawnManager::Instance().AddCoins(2500);
    hub->ChangeCoins();
    EXPECT_EQ(TextOf(hub->coins), "2500");

    hub->privacyBtn->Press();
    hub->moveBtn->Press();
    EXPECT_EQ(Count("YinSiZhengCe", ""), 1);
    EXPECT_EQ(Count("ADShowMoreExciting", ""), 1);

    struct Entry {
        eng::Handle<eng::Button> button;
        const char* panel;
    };
    // A panel counts as handled if it is registered or if the log says its template is missing, so
    // the test also passes where some templates are absent. A button that does neither is not
    // wired.
    for (const Entry& e : {Entry{hub->settingBtn, "SettingPanel"}, Entry{hub->coinsBtn, "GetCoinsPanel"},
                           Entry{hub->brawnBtn, "BrawnPanel"}, Entry{hub->signBtn, "SignPanel"},
                           Entry{hub->shopBtn, "GunShopPanel"}, Entry{hub->turnBtn, "TurnPanel"},
                           Entry{hub->packBtn, "PackPanel"}, Entry{hub->girdBtn, "GirdPanel"}}) {
        ASSERT_TRUE(e.button) << e.panel;
        e.button->Press();
        bool opened = UIManager::FindRegistered(e.panel) != nullptr;
        bool reported = eng::Log::Contains(std::string("no panel template UI/") + e.panel);
        EXPECT_TRUE(opened || reported) << e.panel << " was neither opened nor reported missing";
    }
}

TEST_F(MainPanelTest, HostPictureFadesInBehindTheHub) {
    MainPanel* hub = OpenHub();
    ASSERT_TRUE(hub->bg);
    EXPECT_EQ(hub->bg->color.a, 0.0f) << "transparent until a picture comes";
    receiver->customizeImgArr = {eng::Sprites::Load("Host/Picture3")};
    ASSERT_TRUE(receiver->customizeImgArr[0]);
    // Answer every picture request waiting; the hub's is for picture 3.
    while (!receiver->ActionIMG.empty()) {
        // The callback is taken off the queue before it runs, so that a request it makes in turn
        // does not disturb the entry being removed.
        auto cb = std::move(receiver->ActionIMG.front());
        receiver->ActionIMG.pop_front();
        if (cb) cb(receiver->customizeImgArr[0]);
    }
    EXPECT_EQ(hub->bg->sprite, receiver->customizeImgArr[0]);
    Frames(30);
    EXPECT_GT(hub->bg->color.a, 0.3f);
    EXPECT_LT(hub->bg->color.a, 1.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(hub->bg->color.a, 1.0f);
}

// The Daily button carries a badge while today's sign-in waits.
TEST_F(MainPanelTest, DailyBadgeShowsWhileASignInWaits) {
    MainPanel* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_TRUE(hub->signBadge);
    EXPECT_TRUE(hub->signBadge->activeSelf()) << "a fresh calendar waits for day 1";
    SignPanel* sign = ui().ShowPanel<SignPanel>();
    Frames(2);
    sign->Sign(1);
    EXPECT_FALSE(hub->signBadge->activeSelf()) << "signed today";
    // A whole day moves the date on; 70 frames then exceed the one second within which the hub has
    // to notice.
    eng::LocalClock::Advance(24 * 3600);
    Frames(70);
    EXPECT_TRUE(hub->signBadge->activeSelf()) << "the next day waits again, found within a second";
}
