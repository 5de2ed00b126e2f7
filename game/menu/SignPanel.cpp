/*
 * Keeps a daily sign-in calendar, pays coins for each claimed day and lets a day be made up by
 * watching a video. The preference store holds a sign-in count, the first sign-in date and one
 * record per day, where 2 means claimed. PrepareCalendar turns these into diffDay, today's
 * zero-based position, and the marks on the buttons. Sign and BuSign must save their records
 * before calling it, because it reloads them from the store.
 */
#include "game/menu/SignPanel.h"

#include <algorithm>

#include "engine/content/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/platform/Culture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/ClientIde.h"
#include "game/bridge/ClientIdeSystem.h"
#include "game/menu/ButtonSound.h"
#include "game/menu/MainPanel.h"
#include "game/state/BrawnManager.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
const char* kCountKey = "checkDayCount";
const char* kFirstDayKey = "checkDay";
const std::string kRecordKey = "CheckInRecord";

// A missing day or child is skipped, so a layout with fewer parts still works.
void SetChild(GameObject* day, int index, bool shown) {
    if (!day) return;
    if (Transform* child = day->transform()->GetChild(index)) child->gameObject()->SetActive(shown);
}
}  // namespace

void SignPanel::Reflect(TypeBuilder<SignPanel>& t) {
    t.Base<BasePanel>();
    t.Field("closeBtn", &SignPanel::closeBtn).Field("checkInButtons", &SignPanel::checkInButtons);
    t.Field("checkInRecords", &SignPanel::checkInRecords);
    t.Field("signBtns", &SignPanel::signBtns).Field("buSignBtns", &SignPanel::buSignBtns);
}

// ---- bookkeeping ---------------------------------------------------------------------------

int SignPanel::RewardCoins(int day) {
    static constexpr int kCoins[kDays] = {200, 400, 600, 700, 900, 1000, 5000};
    // Days count from 0: day 6 pays 5000, and a day outside the table pays 200.
    return day >= 0 && day < kDays ? kCoins[day] : 200;
}

std::optional<DateTime> SignPanel::ParseDay(const std::string& text, const DateTime& now) {
    if (text.empty()) return std::nullopt;
    return Culture::ReadStoredShortDate(text, now);
}

// With no sign-in counted yet the date is not even read and the previous index stands.
int SignPanel::DayIndex(int count, const std::string& checkDay, const DateTime& now, int previous, int cap) {
    if (count <= 0) return previous;
    auto start = ParseDay(checkDay, now);
    if (!start) {
        Log::Line("SignPanel: the first sign-in date '" + checkDay + "' cannot be read; the calendar stays as it was");
        return previous;
    }
    // Only the upper end is limited: a difference of 12 with a cap of 7 gives 7, while a negative
    // one passes through.
    return std::min(AdShow::AdDayDiff(*start, now), cap);
}

// Marks unclaimed days after today with 1 and leaves earlier ones alone. With diffDay 2,
// {2,0,0,0,2,0,0} becomes {2,0,0,1,2,1,1}.
void SignPanel::PrepareRecords(std::vector<int>& records, int diffDay) {
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        if (i > diffDay && records[i] != 2) records[i] = 1;
}

std::vector<int> SignPanel::LoadRecords() {
    std::vector<int> records(kDays, 0);
    for (int i = 0; i < kDays; ++i) records[i] = Prefs::GetInt(kRecordKey + std::to_string(i), 0);
    return records;
}

void SignPanel::SaveRecords(const std::vector<int>& records) {
    // A list shorter than kDays leaves the remaining stored days untouched.
    for (int i = 0; i < kDays && i < static_cast<int>(records.size()); ++i)
        Prefs::SetInt(kRecordKey + std::to_string(i), records[i]);
}

// Works from the store alone, without a panel. A player who never signed in has a day waiting; an
// unreadable start date or a day past the calendar means none.
bool SignPanel::SignInWaiting(const DateTime& now) {
    if (Prefs::GetInt(kCountKey, 0) <= 0) return true;
    auto start = ParseDay(Prefs::GetString(kFirstDayKey, ""), now);
    if (!start) return false;
    int day = DaysBetween(*start, now);
    return day >= 0 && day < kDays && LoadRecords()[static_cast<size_t>(day)] != 2;
}

void SignPanel::PayReward(int day) {
    int coins = RewardCoins(day);
    BrawnManager::Instance().AddCoins(coins);
    if (MainPanel* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ChangeCoins();
    std::string n = std::to_string(coins);
    AdShow::AdAlert("恭喜签到获得 " + n + " 金币奖励!", "Congratulations on signing get " + n + " coin rewards!");
}

// ---- panel ---------------------------------------------------------------------------------

void SignPanel::Init() {
    if (closeBtn) closeBtn->onClick.AddListener([] {
        UIManager::Instance().HidePanel<SignPanel>();
        PlayButtonSound();
    });
    Handle<SignPanel> self(this);
    for (int i = 0; i < static_cast<int>(signBtns.size()); ++i)
        if (signBtns[i]) signBtns[i]->onClick.AddListener([self, i] {
            // Lists count from 0 but Sign and BuSign take days from 1 and subtract it again.
            if (SignPanel* p = self.get()) p->Sign(i + 1);
            PlayButtonSound();
        });
    for (int i = 0; i < static_cast<int>(buSignBtns.size()); ++i)
        if (buSignBtns[i]) buSignBtns[i]->onClick.AddListener([self, i] {
            if (SignPanel* p = self.get()) p->BuSign(i + 1);
            PlayButtonSound();
        });
    // Child 2 of a day shows its prize, written from the table so the two never differ.
    for (int i = 0; i < static_cast<int>(checkInButtons.size()) && i < kDays; ++i) {
        Transform* amount = checkInButtons[i] ? checkInButtons[i]->transform()->GetChild(2) : nullptr;
        if (auto* text = amount ? amount->gameObject()->GetComponent<Text>() : nullptr)
            text->text = "x" + std::to_string(RewardCoins(i));
    }
    checkInRecords.resize(kDays, 0);
    PrepareCalendar();
}

void SignPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SignPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

void SignPanel::PrepareCalendar() {
    // The index comes first because PrepareRecords depends on it. The old diffDay is passed in as
    // the value to keep when no new one can be worked out.
    diffDay = DayIndex(Prefs::GetInt(kCountKey, 0), Prefs::GetString(kFirstDayKey, ""), DateTime::Now(), diffDay,
                       rewardDay);
    checkInRecords = LoadRecords();
    PrepareRecords(checkInRecords, diffDay);
    ShowDays();
}

void SignPanel::ShowDays() {
    int n = std::min(static_cast<int>(checkInButtons.size()), kDays);
    for (int i = 0; i < n; ++i) {
        GameObject* day = checkInButtons[i].get();
        int record = checkInRecords[i];
        // A claimed record is tested before this flag, so today's entry shows child 5 once it has
        // been signed and child 4 until then.
        bool today = i == diffDay;
        if (record == 2) {
            SetChild(day, 3, false), SetChild(day, 4, false), SetChild(day, 5, true);
        } else if ((record == 0 || record == 1) && today) {
            SetChild(day, 3, false), SetChild(day, 4, true), SetChild(day, 5, false);
        } else if (record == 1) {
            SetChild(day, 3, true), SetChild(day, 4, false), SetChild(day, 5, false);
        }
        // A 0 on another day keeps what the layout shows.
    }
}

void SignPanel::Sign(int id) {
    // The pressed day is only remembered; the day that gets claimed and paid is diffDay.
    signId = id - 1;
    // A count of at least 1 with diffDay still 0 means the first day is already claimed. This also
    // stops a negative index once a sign-in has been counted.
    if (Prefs::GetInt(kCountKey, 0) >= 1 && diffDay <= 0) {
        AdShow::AdAlert("今日已签到!", "Signed in!");
        return;
    }
    if (diffDay >= rewardDay) return;  // used up
    checkInRecords.resize(kDays, 0);
    int& record = checkInRecords[diffDay];
    if (record == 0 || record == 1) {
        record = 2;
        Prefs::SetInt(kCountKey, Prefs::GetInt(kCountKey, 0) + 1);
        // Written on day 0 only, since later positions are measured from this date; rewriting it
        // would restart the calendar.
        if (diffDay == 0) Prefs::SetString(kFirstDayKey, Culture::FormatShortDate(DateTime::Now()));
        GetReward(diffDay);
    }
    // Saved before PrepareCalendar, which would otherwise reload the old record and show the day
    // as unclaimed.
    SaveRecords(checkInRecords);
    Prefs::Save();
    PrepareCalendar();
    RefreshHubBadge();
}

void SignPanel::RefreshHubBadge() {
    if (MainPanel* hub = UIManager::Instance().GetPanel<MainPanel>()) hub->ShowSignBadge();
}

void SignPanel::BuSign(int id) {
    signId = id - 1;
    if (signId < 0 || signId >= kDays) {
        Log::Line("SignPanel: there is no day " + std::to_string(id) + " to make up");
        return;
    }
    // Copied for the callback, because another press could change signId before the video ends.
    int day = signId;
    Handle<SignPanel> self(this);
    ClientIdeSystem::Control(ClientIde::Video, "sign", true, VideoCallback([self, day](bool ok) {
        if (!ok) {
            AdShow::AdAlert("观看完整视频才能补签成功!", "Only by watching the complete video can the endorsement be successful!");
            return;
        }
        SignPanel* panel = self.get();
        // Closed meanwhile: the stored calendar is brought up to date the way a fresh
        // panel would see it, and the day is paid all the same.
        std::vector<int> records = panel ? panel->checkInRecords : LoadRecords();
        if (!panel) {
            // Without a panel there is no earlier index or rewardDay to use, so 0 and kDays stand
            // in.
            int today = DayIndex(Prefs::GetInt(kCountKey, 0), Prefs::GetString(kFirstDayKey, ""), DateTime::Now(), 0,
                                 kDays);
            PrepareRecords(records, today);
        }
        records.resize(kDays, 0);
        // Making up a day changes its record and the coins; the sign-in count and the first date
        // stay as they are.
        records[day] = 2;
        PayReward(day);
        SaveRecords(records);
        Prefs::Save();
        RefreshHubBadge();
        if (panel) {
            panel->checkInRecords = records;
            panel->PrepareCalendar();
        }
    }));
}

void SignPanel::GetReward(int today) { PayReward(today); }
