// The sign-in calendar: day bookkeeping across midnight, month and year ends and skipped
// days, the day display, and the make-up sign-in by video.
#include "tests/game/menu/OutfitFixture.h"

#include "engine/ui/Text.h"
#include "game/menu/SignPanel.h"

using namespace eng;

namespace {

// The time defaults to noon, well away from midnight, so a test that gives no time depends on the
// date alone.
DateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) { return DateTime{y, mo, d, h, mi, s}; }

// Moves the local clock by hand and reopens the calendar to make a new day count. The order
// matters: set the clock first, then reopen, because an open panel keeps the day it was prepared
// for.
class SignInTest : public OutfitFixture {
protected:
    void SetClock(const DateTime& t) { LocalClock::Set(t.ToTimePoint()); }
    // Returns a new panel when one was already open, so pointers to the earlier panel are no
    // longer valid after this call.
    SignPanel* Reopen() {
        if (UIManager::FindRegistered("SignPanel")) Close<SignPanel>();
        return Open<SignPanel>();
    }
    // Reads the saved records instead of the panel's state. In the expected lists 2 is a signed
    // day and 1 a day still unsigned; entry 0 belongs to day 1.
    static std::vector<int> Stored() { return SignPanel::LoadRecords(); }
    // Per day: '3' make-up shown, '4' sign-now shown, '5' signed shown, '.' none of them.
    static std::string Display(const SignPanel& p) {
        std::string s;
        for (auto& day : p.checkInButtons) {
            char c = '.';
            // If several markers were active at once, the one with the highest child index would
            // win, because each match overwrites c.
            for (int k = 3; k <= 5; ++k)
                if (day->transform()->GetChild(k)->gameObject()->activeSelf()) c = static_cast<char>('0' + k);
            s += c;
        }
        return s;
    }
    int Coins() { return BrawnManager::Instance().Coins(); }
};

TEST_F(SignInTest, DayIndexCountsCalendarDays) {
    struct Case {
        DateTime first, now;
        int index;
    };
    // The index counts calendar dates, not spans of 24 hours: 23:59 to 00:01 is two minutes but
    // gives 1. From 28 February to 1 March 2028 it is 2, because the 29th lies between. From 10
    // March to 1 May 52 days pass, and the result is capped at 7. A clock set back gives a
    // negative index, which is not raised to 0.
    const Case cases[] = {
        {At(2026, 3, 10, 8), At(2026, 3, 10, 23, 59, 59), 0},
        {At(2026, 3, 10, 23, 59), At(2026, 3, 11, 0, 1), 1},  // across midnight
        {At(2026, 1, 31, 22), At(2026, 2, 1, 7), 1},          // month end
        {At(2026, 12, 31, 12), At(2027, 1, 2, 12), 2},        // year end
        {At(2028, 2, 28), At(2028, 3, 1), 2},                 // leap day between
        {At(2027, 2, 28), At(2027, 3, 1), 1},
        {At(2026, 3, 10), At(2026, 3, 16, 23, 59), 6},
        {At(2026, 3, 10), At(2026, 3, 17, 0, 0), 7},          // used up
        {At(2026, 3, 10), At(2026, 5, 1), 7},                 // capped
        {At(2026, 3, 10), At(2026, 3, 8), -2},                // clock set back
    };
    for (const char* culture : {"en_US", "zh_CN", "de_DE"}) {
        ASSERT_TRUE(Culture::SetCurrent(culture));
        for (const Case& c : cases) {
            // The first date is written and read back under the same culture, so each round checks
            // that DayIndex can parse the form FormatShortDate produces there.
            std::string text = Culture::FormatShortDate(c.first);
            EXPECT_EQ(SignPanel::DayIndex(1, text, c.now, 0, 7), c.index) << culture << " " << text;
        }
    }
}

// The fourth argument is the value to fall back on. A count of 0 means the calendar has not
// started, so even a readable date two days back gives the fallback 0 and not 2. With a count
// above 0 the text is parsed, and an empty text, plain words or month 13 with day 45 all return
// the fallback.
TEST_F(SignInTest, DayIndexKeepsThePreviousValueWhenNotStartedOrUnreadable) {
    EXPECT_EQ(SignPanel::DayIndex(0, "3/10/26", At(2026, 3, 12), 0, 7), 0);
    EXPECT_EQ(SignPanel::DayIndex(0, "", At(2026, 3, 12), 4, 7), 4);
    EXPECT_EQ(SignPanel::DayIndex(2, "", At(2026, 3, 12), 3, 7), 3);
    EXPECT_EQ(SignPanel::DayIndex(2, "not a date", At(2026, 3, 12), 3, 7), 3);
    EXPECT_EQ(SignPanel::DayIndex(2, "13/45/26", At(2026, 3, 12), 1, 7), 1);
    EXPECT_TRUE(Log::Contains("'not a date' cannot be read"));
}

// Day 1 signed under one system culture, day 2 under another: the stored first day is
// read in the culture it was written in, so day 2 can be signed.
TEST_F(SignInTest, CalendarSurvivesAChangeOfCulture) {
    for (const char* first : Culture::kStoredCultures) {
        for (const char* second : Culture::kStoredCultures) {
            SCOPED_TRACE(std::string(first) + " then " + second);
            // Each pair of cultures needs an unsigned calendar and no coins. Otherwise the records
            // of the previous pair would carry over and the sum of 200 + 400 would no longer hold.
            Prefs::DeleteAll();
            BrawnManager::Instance().SetCoins(0);
            ASSERT_TRUE(Culture::SetCurrent(first));
            SetClock(At(2026, 3, 10, 20));
            // Sign takes the day number from 1, while the records and DiffDay count from 0, so
            // Sign(1) sets record 0.
            Reopen()->Sign(1);
            ASSERT_TRUE(Culture::SetCurrent(second));
            SetClock(At(2026, 3, 11, 9));
            SignPanel* p = Reopen();
            EXPECT_EQ(p->DiffDay(), 1);
            p->Sign(2);
            EXPECT_EQ(Coins(), 200 + 400);
            EXPECT_EQ(Stored(), (std::vector<int>{2, 2, 1, 1, 1, 1, 1}));
        }
    }
    // The loops leave the last stored culture in force, so the usual one is put back for whatever
    // runs next.
    Culture::SetCurrent("en_US");
}

TEST_F(SignInTest, PreparingMarksUnsignedLaterDays) {
    // The second argument is today's index, and only entries after it change from 0 to 1. With
    // index 2, entries 1 and 2 stay 0, entry 3 keeps its 2, and entries 4 to 6 become 1. With
    // index 7 no later entry exists, so the list stays as it was.
    std::vector<int> r{2, 0, 0, 2, 0, 1, 0};
    SignPanel::PrepareRecords(r, 2);
    EXPECT_EQ(r, (std::vector<int>{2, 0, 0, 2, 1, 1, 1}));
    std::vector<int> used{2, 1, 0, 0, 0, 0, 0};
    SignPanel::PrepareRecords(used, 7);
    EXPECT_EQ(used, (std::vector<int>{2, 1, 0, 0, 0, 0, 0}));
}

TEST_F(SignInTest, RewardTable) {
    const int coins[] = {200, 400, 600, 700, 900, 1000, 5000};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(SignPanel::RewardCoins(i), coins[i]);
    // An index on either side of the table pays the same 200 as day 1 and does not read outside
    // it.
    EXPECT_EQ(SignPanel::RewardCoins(-1), 200);
    EXPECT_EQ(SignPanel::RewardCoins(7), 200);
}

TEST_F(SignInTest, FirstSignInPaysDayOneAndStartsTheCalendar) {
    SetClock(At(2026, 1, 31, 23, 59));
    SignPanel* p = Open<SignPanel>();
    ASSERT_NE(p, nullptr);
    ExpectCleanLoad("SignPanel.json");
    ASSERT_EQ(p->checkInButtons.size(), 7u);
    // Today alone offers sign-now. The other unsigned days show the make-up marker, including days
    // that have not come yet.
    EXPECT_EQ(Display(*p), "4333333");
    // Child 2 of a day holds its reward text, next to the state markers at children 3 to 5.
    auto amount = [p](int day) {
        return p->checkInButtons[day]->transform()->GetChild(2)->gameObject()->GetComponent<Text>()->text;
    };
    EXPECT_EQ(amount(0), "x200");
    EXPECT_EQ(amount(6), "x5000");
    p->signBtns[0]->Press();
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Prefs::GetInt("checkDayCount"), 1);
    EXPECT_EQ(Prefs::GetString("checkDay"), Culture::FormatShortDate(At(2026, 1, 31)));
    EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(Display(*p), "5333333");
    EXPECT_EQ(LastAlert(), "Congratulations on signing get 200 coin rewards!");

    // A second sign-in on day 1, from any day's control, is refused with a message.
    p->signBtns[3]->Press();
    EXPECT_EQ(LastAlert(), "Signed in!");
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(Prefs::GetInt("checkDayCount"), 1);

    // Two minutes later it is 1 February: day 2, 400 coins.
    SetClock(At(2026, 2, 1, 0, 1));
    p = Reopen();
    EXPECT_EQ(p->DiffDay(), 1);
    EXPECT_EQ(Display(*p), "5433333");
    p->signBtns[1]->Press();
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(Prefs::GetInt("checkDayCount"), 2);
    // The day index is counted from this first date. If the second sign-in replaced it, the
    // following days would be counted from the wrong start.
    EXPECT_EQ(Prefs::GetString("checkDay"), Culture::FormatShortDate(At(2026, 1, 31)));  // kept
    // Again the same day: nothing, and no message.
    size_t sent = host->commands().size();
    p->signBtns[1]->Press();
    EXPECT_EQ(Coins(), 600);
    EXPECT_EQ(host->commands().size(), sent);
}

TEST_F(SignInTest, SkippedDayStaysOpenForAMakeUp) {
    SetClock(At(2026, 12, 31, 9));
    Open<SignPanel>()->Sign(1);
    SetClock(At(2027, 1, 2, 9));  // 1 January skipped
    SignPanel* p = Reopen();
    EXPECT_EQ(p->DiffDay(), 2);
    EXPECT_EQ(Display(*p), "5343333");
    // From 31 December to 2 January the index is 2, so day 3 is the one open for signing and pays
    // 600. Record 1, the skipped day, stays at 1 and can still be made up.
    p->Sign(3);
    EXPECT_EQ(Coins(), 200 + 600);
    EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 2, 1, 1, 1, 1}));
    EXPECT_EQ(Display(*p), "5353333");

    // The make-up of day 2 for a watched video.
    p->buSignBtns[1]->Press();
    EXPECT_EQ(host->commands().back().parameter, "sign");
    Video(true);
    EXPECT_EQ(Coins(), 200 + 600 + 400);
    EXPECT_EQ(Stored(), (std::vector<int>{2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(Display(*p), "5553333");
    // Two ordinary sign-ins were made, on days 1 and 3. The make-up pays and marks its day but
    // does not raise this count.
    EXPECT_EQ(Prefs::GetInt("checkDayCount"), 2);
}

TEST_F(SignInTest, MakeUpNeedsTheWholeVideo) {
    SetClock(At(2026, 5, 1));
    Open<SignPanel>()->Sign(1);
    SetClock(At(2026, 5, 3));
    SignPanel* p = Reopen();
    p->BuSign(2);
    Video(false);
    EXPECT_EQ(LastAlert(), "Only by watching the complete video can the endorsement be successful!");
    EXPECT_EQ(Coins(), 200);
    // Day 2 is record 1. It stays unsigned after a video that was cut short, so the make-up can be
    // tried again.
    EXPECT_EQ(Stored()[1], 1);
    // An out-of-range day asks for no video.
    size_t sent = host->commands().size();
    p->BuSign(0);
    p->BuSign(8);
    EXPECT_EQ(host->commands().size(), sent);
}

TEST_F(SignInTest, MakeUpAnsweredAfterTheCalendarClosedStillPays) {
    SetClock(At(2026, 5, 1));
    Open<SignPanel>()->Sign(1);
    SetClock(At(2026, 5, 4));
    Reopen()->BuSign(3);
    // The panel is closed between the request and the answer, so the day being made up must be
    // remembered outside the panel for the payment and the record to be right.
    Close<SignPanel>();
    EXPECT_EQ(UIManager::FindRegistered("SignPanel"), nullptr);
    Video(true);
    EXPECT_EQ(Coins(), 200 + 600);
    EXPECT_EQ(Stored(), (std::vector<int>{2, 1, 2, 1, 1, 1, 1}));
    // Day 2 is still open, day 3 is now signed, and day 4 is today. Making up a day does not use
    // up today's own sign-in.
    EXPECT_EQ(Display(*Reopen()), "5354333");
}

TEST_F(SignInTest, UsedUpCalendarOffersNoDayButStillMakesUp) {
    SetClock(At(2026, 5, 1));
    Open<SignPanel>()->Sign(1);
    // Eight days have passed, which is capped at 7. The last record has index 6, so no day matches
    // and none shows sign-now.
    SetClock(At(2026, 5, 9));
    SignPanel* p = Reopen();
    EXPECT_EQ(p->DiffDay(), 7);
    EXPECT_EQ(Display(*p), "5333333");
    size_t sent = host->commands().size();
    // On a used-up calendar an ordinary sign-in is ignored without a message, unlike the refusal
    // on a day already signed. The make-up below still pays the full 5000 for day 7.
    p->Sign(7);
    EXPECT_EQ(Coins(), 200);
    EXPECT_EQ(host->commands().size(), sent);
    p->BuSign(7);
    Video(true);
    EXPECT_EQ(Coins(), 200 + 5000);
    EXPECT_EQ(Display(*p), "5333335");
}

TEST_F(SignInTest, ClockSetBackOffersNoDay) {
    SetClock(At(2026, 5, 10));
    Open<SignPanel>()->Sign(1);
    SetClock(At(2026, 5, 8));
    SignPanel* p = Reopen();
    EXPECT_LT(p->DiffDay(), 0);
    // With the clock two days behind the stored first day, signing is refused with the same
    // message as a repeated sign-in, and the balance keeps its 200.
    p->Sign(1);
    EXPECT_EQ(LastAlert(), "Signed in!");
    EXPECT_EQ(Coins(), 200);
}

TEST_F(SignInTest, OpenAcrossMidnightActsOnTheOldDayUntilPrepared) {
    SetClock(At(2026, 5, 1, 23, 58));
    SignPanel* p = Open<SignPanel>();
    p->Sign(1);
    SetClock(At(2026, 5, 2, 0, 2));
    // Still day 1 in this panel: refused; the refusal does not prepare the calendar.
    p->Sign(2);
    EXPECT_EQ(LastAlert(), "Signed in!");
    EXPECT_EQ(p->DiffDay(), 0);
    EXPECT_EQ(Reopen()->DiffDay(), 1);
}

}  // namespace
