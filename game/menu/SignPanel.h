#pragma once
// The seven-day sign-in calendar. Day 1 is the calendar day of the first sign-in and
// every later calendar day is the next slot; signing today pays that slot's coins, a
// missed (or any) slot can be made up for a rewarded video, and after the seventh day
// the calendar is used up for good.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/LocalClock.h"
#include "engine/ui/Button.h"
#include "game/ui/BasePanel.h"

class SignPanel : public BasePanel {
public:
    static constexpr int kDays = 7;

    eng::Handle<eng::Button> closeBtn;
    // One object per day, day 1 first; children 3 (not today, can be made up), 4 (sign
    // now) and 5 (signed) are switched by the calendar.
    std::vector<eng::Handle<eng::GameObject>> checkInButtons;
    // 0 not signed, 1 not signed and after today when last prepared, 2 signed.
    std::vector<int> checkInRecords = std::vector<int>(kDays, 0);
    // The day controls of the layout: signBtns[i] calls Sign(i + 1), buSignBtns[i]
    // calls BuSign(i + 1).
    std::vector<eng::Handle<eng::Button>> signBtns;
    std::vector<eng::Handle<eng::Button>> buSignBtns;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Signs the current day (the day number only picks signId; today is always signed).
    void Sign(int id);
    // Make-up sign-in of day number id (1..7) for a watched video.
    void BuSign(int id);
    void GetReward(int today);

    int DiffDay() const { return diffDay; }

    // ---- the day bookkeeping, free of any panel ----
    // Coins paid for a day index (200 outside 0..6).
    static int RewardCoins(int day);
    // Reads "checkDay" (a short date text, written in the culture of its day) back as a date.
    static std::optional<eng::DateTime> ParseDay(const std::string& text, const eng::DateTime& now);
    // The current day index for a calendar begun on `checkDay`: calendar days since
    // then, capped at `cap`; `previous` when the calendar has not started (count 0) or
    // its first date cannot be read.
    static int DayIndex(int count, const std::string& checkDay, const eng::DateTime& now, int previous, int cap);
    // Unsigned days after `diffDay` become 1 (in memory).
    static void PrepareRecords(std::vector<int>& records, int diffDay);
    // The records as stored.
    static std::vector<int> LoadRecords();
    static void SaveRecords(const std::vector<int>& records);
    // Pays the coins of a day index, refreshes the hub's balance and says so.
    static void PayReward(int day);
    // Whether today's day of the calendar is still to be signed (the hub's badge).
    static bool SignInWaiting(const eng::DateTime& now);
    static void RefreshHubBadge();

    static void Reflect(eng::TypeBuilder<SignPanel>& t);

private:
    int diffDay = 0;
    int signId = 0;
    int rewardDay = kDays;

    void PrepareCalendar();
    void ShowDays();
};
