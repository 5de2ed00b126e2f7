/*
 * Turns named game moments into ClientIdeSystem::Control calls, either a native advert with a
 * placement string or a plain command. The channel questions send ChannelInfo with a callback, so
 * their answer comes through the action that runs and not as a return value. The text helpers
 * choose by the current language, and AdDayDiff works on dates without using the bridge.
 */
#include "game/bridge/AdShow.h"

#include "engine/core/Log.h"
#include "engine/platform/Culture.h"
#include "game/bridge/ClientIdeSystem.h"
// Only the inline language field is read, so the bridge needs no link to the UI library.
#include "game/ui/LanguageManager.h"

using eng::Log;

namespace {
void Native(const char* placement) { ClientIdeSystem::Control(ClientIde::Native, placement); }
// Win, lose and the pause interstitial go out in the host's test form.
void TestNative(const char* placement) { ClientIdeSystem::Control(ClientIde::Native, placement, true); }
}  // namespace

void AdShow::AdCom() { Native("101"); }
void AdShow::AdPause() {
    // One pause sends two commands in order: native placement 101, then the interstitial.
    AdCom();
    ClientIdeSystem::Control(ClientIde::Interstitial, true);
}
void AdShow::AdLoad() { Native("102"); }
void AdShow::AdLoadEnd() { Native("144"); }
void AdShow::AdWin() { TestNative("103"); }
void AdShow::AdLost() { TestNative("104"); }
void AdShow::AdLevelChoose() { Native("105"); }
void AdShow::AdHome() { Native("106"); }
void AdShow::AdOther() { Native("107"); }
void AdShow::AdInGame() { Native("108"); }
void AdShow::AdInGamePause() { Native("109"); }
void AdShow::AdStartToGame() { Native("110"); }
void AdShow::AdQuit() { ClientIdeSystem::Control(ClientIde::Quit); }
void AdShow::AdLogout() { ClientIdeSystem::Control(ClientIde::Logout); }
void AdShow::AdYscl() { ClientIdeSystem::Control(ClientIde::Yscl); }
void AdShow::AdMore() { ClientIdeSystem::Control(ClientIde::MoreExciting); }
void AdShow::AdSideBar() { ClientIdeSystem::Control(ClientIde::onSideBar); }
void AdShow::AdVibLong() { ClientIdeSystem::Control(ClientIde::vibLong); }
void AdShow::AdVibShort() { ClientIdeSystem::Control(ClientIde::vibShort); }

std::string AdShow::AdFanYi(const std::string& ch, const std::string& en) {
    // Every language other than Chinese gets the English text.
    return LanguageManager::mLanguage == Language::Chinese ? ch : en;
}

void AdShow::AdAlert(const std::string& ch, const std::string& en) {
    // The text is chosen at the moment of the call, so the host receives one finished string.
    ClientIdeSystem::Control(ClientIde::Alert, AdFanYi(ch, en));
}

void AdShow::AdQuitFrom(std::function<void()> action, std::function<void()> exitAction) {
    // Both actions are captured by copy, so the callback does not depend on this call's parameters
    // still existing. If showExit is true and action is empty, nothing runs; exitAction is not a
    // fallback.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([action, exitAction](const ChannelObj& c) {
        if (c.showExit()) {
            if (action) action();
        } else if (exitAction) {
            exitAction();
        }
    }));
}

void AdShow::AdIsOppo(std::function<void()> action) {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([action](const ChannelObj& c) {
        // Logged for whatever channel answers, before the test, so the log shows why action did or
        // didn't run.
        Log::Line(ChannelName(c.initChannel()));
        if (c.initChannel() == Channel::oppo && action) action();
    }));
}

int AdShow::AdDayDiff(eng::DateTime dateStart, eng::DateTime dateEnd) {
    // Only the calendar dates count: the time of day is dropped from both ends.
    int days = eng::DaysBetween(dateStart.Date(), dateEnd.Date());
    // The end is printed first, so the line reads like the subtraction: end-start=days.
    Log::Line(eng::Culture::FormatShortDate(dateEnd.Date()) + "-" + eng::Culture::FormatShortDate(dateStart.Date()) +
              "=" + std::to_string(days));
    return days;
}
