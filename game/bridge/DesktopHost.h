#pragma once
// Plays the phone app's host on a desktop: channel information from
// content/host/channel.json, pictures from content/host/images/<n>.png, rewarded videos
// as an overlay with a countdown (its end answers callMsg, its close button callFail),
// toasts for alerts, the privacy policy page with the text of content/host/policy.txt,
// toasts saying what "More Games" and log-out would do on a phone, and quitting.
// F5 and F6 push the lucky-bag operations ("Random props", "Lucky bag rain").
// Everything else is logged. The game's side of the seam eng::NativeHost: the engine
// carries the commands and answers, this class knows what they mean.
#include <optional>
#include <string>

#include "engine/host/NativeHost.h"
#include "game/bridge/JPrivacyPolicy.h"

class DesktopHost : public eng::NativeHost {
public:
    DesktopHost();

    // Seconds the video overlay counts down before the reward is paid.
    float videoSeconds = 3.0f;

    // The overlay's state, for the window and for tests.
    bool videoShowing() const { return videoPlacement_.has_value(); }
    float videoSecondsLeft() const { return videoLeft_; }
    const std::string& toastText() const { return toast_; }
    // The player closes the video before its end.
    void CloseVideo();

    void OnFrame() override;

protected:
    void OnCall(const std::string& method, const std::string& parameter) override;

    // Points the scripted host (ScriptedHost.h) overrides.
    virtual void OnVideo(const std::string& placement);
    virtual std::string ChannelJson();
    // The picture message for picture n; nothing means no answer.
    virtual std::optional<std::string> PictureMessage(const std::string& n);
    static std::string PictureFileMessage(const std::string& n, const std::string& file);
    // The operation named by the channel's "operateOnStart" ("" for none), pushed after
    // the menu's "onReqOperate" 1.
    std::string OperateOnStart();

    void ShowToast(const std::string& text);
    // The game's own policy view (content/prefabs/Host/Policy.json) over everything, filled
    // with content/host/policy.txt; its close button or Escape hides it.
    void ShowPolicyPage();

private:
    std::optional<std::string> videoPlacement_;
    float videoLeft_ = 0;
    std::string toast_;
    eng::Handle<JPPDetails> policyPage_;
    float toastLeft_ = 0;
};
