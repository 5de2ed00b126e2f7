/*
 * Carries one channel's settings as a plain value: the constructor fills every field and const
 * getters read them. Callbacks such as those in AdShow branch on its flags.
 */
#pragma once
// The channel record handed to channel-info callbacks; immutable once built.
#include <string>
#include <vector>

#include "game/bridge/ClientIde.h"

class ChannelObj {
public:
    // Seven bools stand in a row, so the compiler accepts them in a wrong order without a word;
    // match each argument to its name. The string and the vector are taken by value and moved into
    // place.
    ChannelObj(Channel initChannel, Platform platform, std::string mail, bool moreGames, bool ysclBtn, bool showMail,
               bool showAdIcon, bool showLogout, bool showExit, bool showSideCard, int safeSize,
               std::vector<bool> entranceArr)
        : initChannel_(initChannel), platform_(platform), mail_(std::move(mail)), moreGames_(moreGames),
          ysclBtn_(ysclBtn), showMail_(showMail), showAdIcon_(showAdIcon), showLogout_(showLogout),
          showExit_(showExit), showSideCard_(showSideCard), safeSize_(safeSize), entranceArr_(std::move(entranceArr)) {}

    Channel initChannel() const { return initChannel_; }
    Platform platform() const { return platform_; }
    // This reference, like the one from entranceArr, lasts only as long as the record; copy it to
    // keep it.
    const std::string& mail() const { return mail_; }
    bool moreGames() const { return moreGames_; }
    bool ysclBtn() const { return ysclBtn_; }
    bool showMail() const { return showMail_; }
    bool showAdIcon() const { return showAdIcon_; }
    bool showLogout() const { return showLogout_; }
    bool showExit() const { return showExit_; }
    bool showSideCard() const { return showSideCard_; }
    int safeSize() const { return safeSize_; }
    const std::vector<bool>& entranceArr() const { return entranceArr_; }

private:
    Channel initChannel_;
    Platform platform_;
    std::string mail_;
    bool moreGames_, ysclBtn_, showMail_, showAdIcon_, showLogout_, showExit_, showSideCard_;
    int safeSize_;
    std::vector<bool> entranceArr_;
};
