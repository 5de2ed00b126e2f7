/*
 * Answers from the fields a scenario sets: a video gets callMsg, callFail or nothing, and the
 * channel and pictures fall back to DesktopHost where no value is set.
 */
#include "game/bridge/ScriptedHost.h"

void ScriptedHost::OnVideo(const std::string& placement) {
    switch (video) {
        case Video::Success: Answer("callMsg", placement, 1); break;
        case Video::Fail: Answer("callFail", "scripted failure", 1); break;
        case Video::Silent: break;
    }
}

std::string ScriptedHost::ChannelJson() { return channel ? *channel : DesktopHost::ChannelJson(); }

std::optional<std::string> ScriptedHost::PictureMessage(const std::string& n) {
    auto it = images.find(n);
    if (it == images.end()) return DesktopHost::PictureMessage(n);
    if (it->second == "none") return std::nullopt;
    // For n "3" the answer is "3_Ovl_".
    if (it->second == "builtin") return n + "_Ovl_";
    return PictureFileMessage(n, it->second);
}
