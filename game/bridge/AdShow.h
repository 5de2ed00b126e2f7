#pragma once
// The fixed advert moments of the game. Game code names a moment (a panel opened, a
// mission won); only this class knows which bridge command and placement it becomes.
// Also the shared message helpers: text by language, a short alert, calendar days.
#include <functional>
#include <string>

#include "engine/platform/LocalClock.h"

class AdShow {
public:
    static void AdCom();
    static void AdPause();
    static void AdLoad();
    static void AdLoadEnd();
    static void AdWin();
    static void AdLost();
    static void AdLevelChoose();
    static void AdHome();
    static void AdOther();
    static void AdInGame();
    static void AdInGamePause();
    static void AdStartToGame();
    static void AdQuit();
    static void AdLogout();
    static void AdYscl();
    static void AdMore();
    static void AdSideBar();
    static void AdVibLong();
    static void AdVibShort();

    // Sends the text of the current language as a short message.
    static void AdAlert(const std::string& ch, const std::string& en);
    // The text of the current language.
    static std::string AdFanYi(const std::string& ch, const std::string& en);
    // Runs action when the channel shows an exit dialogue, else exitAction.
    static void AdQuitFrom(std::function<void()> action, std::function<void()> exitAction);
    // Runs action only on the oppo channel.
    static void AdIsOppo(std::function<void()> action);
    // Whole calendar days from start to end (negative when end is earlier).
    static int AdDayDiff(eng::DateTime dateStart, eng::DateTime dateEnd);
};
