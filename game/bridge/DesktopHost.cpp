/*
 * Plays the part of the phone's native host on a desktop. OnCall takes each command by name and
 * then answers with a message that ClientIdeMessage handles, shows something on screen, quits or
 * just logs. Channel data, policy text and pictures come from files under host in the content
 * folder. A video is only a countdown: OnVideo starts it, OnFrame ends it with callMsg, and
 * CloseVideo ends it early with callFail.
 */
#include "game/bridge/DesktopHost.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Base64.h"
#include "engine/ui/FocusNavigator.h"
#include "game/bridge/AdShow.h"
#include "game/bridge/HostOverlay.h"

using namespace eng;

namespace {
// Gives nullopt when the file cannot be opened, but an empty text for an empty file. Binary mode
// keeps picture bytes unchanged on Windows, where text mode would translate line ends.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Accepts one to six digits: "12" passes, "../a" and an empty text do not, so the parameter cannot
// lead out of the images folder. Six digits also fit the eight that callImgArr accepts.
bool IsPictureNumber(const std::string& n) {
    if (n.empty() || n.size() > 6) return false;
    for (char c : n)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

DesktopHost::DesktopHost() = default;

// The names must match the ClientIde constants exactly; one that matches no branch is only logged,
// and a callback parked for it goes on waiting.
void DesktopHost::OnCall(const std::string& method, const std::string& parameter) {
    if (method == "onChannelInfo") {
        Answer("callChannel", ChannelJson(), 1);
    } else if (method == "CustomizeImg") {
        if (auto msg = PictureMessage(parameter)) Answer("callImgArr", *msg, 1);
    } else if (method == "ADShowVideo" || method == "TestADShowVideo") {
        OnVideo(parameter);
    } else if (method == "ADShowAlert" || method == "ADShowTost") {
        ShowToast(parameter);
    } else if (method == "YinSiZhengCeVal") {
        auto text = ReadFile(Resources::ContentRoot() + "/host/policy.txt");
        // A missing policy file is answered with an empty text, since callYSVal runs the waiting
        // callback either way.
        Answer("callYSVal", text.value_or(""), 1);
    } else if (method == "YinSiZhengCe") {
        ShowPolicyPage();
    } else if (method == "ADShowMoreExciting") {
        // What the phone's host does here has no desktop counterpart: say what it would be.
        ShowToast(AdShow::AdFanYi("手机上这里会打开应用商店的更多游戏页面", "On a phone this opens the store's page of more games"));
    } else if (method == "onLogout") {
        ShowToast(AdShow::AdFanYi("手机上这里会退出账号并回到登录页面", "On a phone this signs you out and goes back to the login screen"));
    } else if (method == "ADShowQuit") {
        Log::Line("host: quit");
        Runtime::Get().RequestQuit(0);
    } else if (method == "onReqOperate") {
        Log::Line("host: " + method + "(" + parameter + ")");
        // The menu's report may be answered with the operation the channel file names.
        if (parameter == "1") {
            std::string op = OperateOnStart();
            if (!op.empty()) Answer("callAcceptOperate", op, 1);
        }
    } else {
        Log::Line("host: " + method + "(" + parameter + ")");
    }
}

void DesktopHost::ShowPolicyPage() {
    if (!policyPage_) {
        GameObject* go = Instantiate(Resources::Load("Host/Policy"));
        if (!go) {
            ShowToast(AdShow::AdFanYi("隐私政策页面缺失", "The privacy policy page is missing"));
            return;
        }
        DontDestroyOnLoad(go);
        policyPage_ = go->GetComponentInChildren<JPPDetails>(true);
        Handle<JPPDetails> page = policyPage_;
        // The lambda holds a handle and tests it, so cancelling after the page is gone does
        // nothing.
        if (auto* keys = go->GetComponent<FocusNavigator>()) keys->onCancel = [page] {
            if (page) page->hide();
        };
    }
    // The page asks for its text the way the first scene's does (YinSiZhengCeVal).
    if (policyPage_) policyPage_->show();
    Log::Line("host: privacy policy page");
}

void DesktopHost::OnVideo(const std::string& placement) {
    // A second request replaces the first: the game keeps only the newest callback.
    videoPlacement_ = placement;
    videoLeft_ = videoSeconds;
    HostOverlay::Ensure();
    Log::Line("host: rewarded video '" + placement + "'");
}

void DesktopHost::CloseVideo() {
    if (!videoPlacement_) return;
    // Cleared before the answer, so OnFrame cannot report the same video as finished too.
    videoPlacement_.reset();
    Answer("callFail", "the player closed the video");
}

std::string DesktopHost::OperateOnStart() {
    // The false argument turns a parse error into a discarded value instead of an exception; the
    // empty text ChannelJson may return ends up there as well.
    Json j = Json::parse(ChannelJson(), nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("operateOnStart")) return "";
    if (!j["operateOnStart"].is_string()) {
        Log::Line("host: channel \"operateOnStart\" must be an operation name such as \"Random props\"; ignored");
        return "";
    }
    return j["operateOnStart"].get<std::string>();
}

void DesktopHost::OnFrame() {
    // Development keys: push the lucky-bag operations the way the phone host does.
    if (Input::GetKeyDown("f5")) Answer("callAcceptOperate", "Random props");
    if (Input::GetKeyDown("f6")) Answer("callAcceptOperate", "Lucky bag rain");
    float dt = Time::unscaledDeltaTime();
    if (videoPlacement_) {
        videoLeft_ -= dt;
        if (videoLeft_ <= 0) {
            Answer("callMsg", *videoPlacement_);
            videoPlacement_.reset();
        }
    }
    // At half a second a frame, the 2.0 seconds go to 1.5, 1.0, 0.5 and 0, and the text is cleared
    // on the fourth frame.
    if (toastLeft_ > 0) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0) toast_.clear();
    }
}

void DesktopHost::ShowToast(const std::string& text) {
    toast_ = text;
    toastLeft_ = 2.0f;
    HostOverlay::Ensure();
    Log::Line("host: toast: " + text);
}

std::string DesktopHost::ChannelJson() {
    auto j = Resources::LoadJson("host/channel.json");
    // When nothing could be loaded the text is empty, which callChannel takes as "keep the current
    // values" while still serving its callback.
    return j ? j->dump() : std::string();
}

std::string DesktopHost::PictureFileMessage(const std::string& n, const std::string& file) {
    auto bytes = ReadFile(file);
    if (!bytes) {
        Log::Line("host: picture " + file + " cannot be read; sending none");
        // The empty body makes callImgArr fall back to the built-in picture of that number.
        return n + "_Ovl_";
    }
    return n + "_Ovl_" + EncodeBase64(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

std::optional<std::string> DesktopHost::PictureMessage(const std::string& n) {
    // Only a plain number names a file; anything else gets the empty body.
    std::string file = Resources::ContentRoot() + "/host/images/" + n + ".png";
    if (IsPictureNumber(n) && std::filesystem::exists(file)) return PictureFileMessage(n, file);
    // Without a file, "7" becomes "7_Ovl_", and callImgArr uses customizeImgArr[6] if the array
    // reaches that far.
    return n + "_Ovl_";
}
