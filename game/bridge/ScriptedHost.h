#pragma once
// The desktop host answering as a scenario script says (the "host ..." verbs of
// HostVerbs.h set it): rewarded videos succeed, fail or stay silent, and the channel
// information and pictures can be replaced. Everything else is the desktop host's.
#include <map>
#include <optional>
#include <string>

#include "game/bridge/DesktopHost.h"

class ScriptedHost : public DesktopHost {
public:
    enum class Video { Success, Fail, Silent };
    Video video = Video::Success;
    std::optional<std::string> channel;         // answer to onChannelInfo
    std::map<std::string, std::string> images;  // n -> "none", "builtin" or a png path

protected:
    void OnVideo(const std::string& placement) override;
    std::string ChannelJson() override;
    std::optional<std::string> PictureMessage(const std::string& n) override;
};
