/*
 * Handles the native host's text messages: each is matched by name in OnMessage and becomes stored
 * channel data, a callback result or a call on a view. Answers to earlier requests take their
 * callback from the members ClientIdeSystem filled, which are queues for pictures and channel
 * information and single slots for the rest. A callback is taken out before it runs, so it runs
 * once and may itself send a new request. The advert, mask and privacy handlers keep nothing here:
 * they look up their view when the message arrives.
 */
#include "game/bridge/ClientIdeMessage.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/content/FieldCodecs.h"
#include "engine/content/Reflect.h"
#include "engine/core/Excerpt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteField.h"
#include "game/bridge/AdViews.h"
#include "game/bridge/JADMask.h"
#include "game/bridge/JPrivacyPolicy.h"
#include "game/bridge/OvlNaviteAdData.h"

using eng::Log;
using Json = nlohmann::json;

void ClientIdeMessage::Reflect(eng::TypeBuilder<ClientIdeMessage>& t) {
    t.Field("customizeImgArr", &ClientIdeMessage::customizeImgArr);
    t.Field("showAdView", &ClientIdeMessage::showAdView);
    t.Field("showAdIconView", &ClientIdeMessage::showAdIconView);
}

// The first receiver wins. A second copy destroys its own object and returns before it touches
// Instance or greets the host. The survivor is kept across scene changes, and its parked callbacks
// with it.
void ClientIdeMessage::Awake() {
    if (Instance && Instance.get() != this) {
        Log::Line("销毁自身");
        eng::Destroy(gameObject());
        return;
    }
    Log::Line("赋值自身instance");
    Instance = this;
    eng::DontDestroyOnLoad(gameObject());
    initChannel = Channel::Null;
    mail = "";
    showMail = moreGames = ysclBtn = showAdIcon = showLogout = showSideCard = false;
    platform = Platform::Null;
    safeSize = 0;
    // Sent last, so an answer that comes at once finds Instance set and cannot be wiped by the
    // resets above.
    ClientIdeSystem::Control(ClientIde::Ready);
}

void ClientIdeMessage::OnDestroy() {
    // A rejected duplicate also passes here; the test keeps it from clearing the handle to the
    // surviving receiver.
    if (Instance.get() == this) Instance = nullptr;
}

// Returns true for a known name, even when its text was too long and was dropped, and false for a
// name not in the table. Names are compared exactly, including case.
bool ClientIdeMessage::OnMessage(std::string_view message, const std::any& argument) {
    // The pointer form of any_cast gives null instead of throwing when the argument holds another
    // type; the handler then gets an empty text.
    const std::string* text = std::any_cast<std::string>(&argument);
    static const std::string empty;
    const std::string& arg = text ? *text : empty;
    bool tooLong = arg.size() > kMaxMessageBytes;
    using Handler = void (ClientIdeMessage::*)(const std::string&);
    static const std::pair<std::string_view, Handler> table[] = {
        {"callMsg", &ClientIdeMessage::callMsg},
        {"callFail", &ClientIdeMessage::callFail},
        {"callChannel", &ClientIdeMessage::callChannel},
        {"callImgArr", &ClientIdeMessage::callImgArr},
        {"callYSVal", &ClientIdeMessage::callYSVal},
        {"callAbPath", &ClientIdeMessage::callAbPath},
        {"abMask", &ClientIdeMessage::abMask},
        {"callAcceptOperate", &ClientIdeMessage::callAcceptOperate},
        {"callNaviteData", &ClientIdeMessage::callNaviteData},
        {"hideNavite", &ClientIdeMessage::hideNavite},
        {"callIconNaviteData", &ClientIdeMessage::callIconNaviteData},
        {"IconSetActive", &ClientIdeMessage::IconSetActive},
        {"hideIconNavite", &ClientIdeMessage::hideIconNavite},
        {"callSHowPP", &ClientIdeMessage::callSHowPP},
    };
    for (const auto& [name, fn] : table)
        if (name == message) {
            if (tooLong)
                Log::Line(std::string(name) + ": the message is " + std::to_string(arg.size()) + " bytes, more than the " +
                          std::to_string(kMaxMessageBytes) + " a host message may carry; ignored");
            else
                (this->*fn)(arg);
            return true;
        }
    return false;
}

// ---- video -------------------------------------------------------------------------------

void ClientIdeMessage::callMsg(const std::string& info) {
    Log::Line("接收成功");
    // An empty text leaves the callback parked; any other text answers the video request with
    // true.
    if (!info.empty() && Action) {
        auto cb = std::move(Action);
        // The slot is emptied before the call because the callback may ask for another video:
        // clearing it afterwards would wipe the callback that request just parked. A moved-from
        // std::function has an unspecified value, hence the explicit null.
        Action = nullptr;
        cb(true);
    }
}

void ClientIdeMessage::callFail(const std::string& info) {
    Log::Line("err：" + eng::Excerpt(info));
    if (Action) {
        auto cb = std::move(Action);
        Action = nullptr;
        cb(false);
    }
}

// ---- channel -----------------------------------------------------------------------------

std::vector<bool> ClientIdeMessage::StringToBoolList(const std::string& input, char splitter) {
    // Gives one entry for each piece between splitters, so positions match the host's list. With
    // '_', " True _0_false" becomes true, false, false, and the 0 is logged. An empty input gives
    // an empty list, but "true_" gives two entries, since the piece after the last splitter
    // counts.
    std::vector<bool> out;
    if (input.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t end = input.find(splitter, start);
        std::string piece = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string t = piece;
        auto notBlank = [](unsigned char c) { return !std::isspace(c); };
        t.erase(t.begin(), std::find_if(t.begin(), t.end(), notBlank));
        t.erase(std::find_if(t.rbegin(), t.rend(), notBlank).base(), t.end());
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
        if (t == "true") out.push_back(true);
        else if (t == "false") out.push_back(false);
        else {
            // An unreadable piece still takes its place as false; leaving it out would shift the
            // entries after it.
            out.push_back(false);
            Log::Line("无法将字符串 '" + eng::Excerpt(piece) + "' 转换为布尔值");
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Reads the channel record into the fields, then serves the oldest waiting callback. An empty text
// is accepted: the fields keep their values and the callback still runs. A refused record returns
// early, so the callback stays parked.
void ClientIdeMessage::callChannel(const std::string& info) {
    if (info.empty()) {
        Log::Line("使用默认参数");
    } else {
        std::string why = "not an object";
        auto parsed = eng::ParseBoundedJson(info, kHostJson, why);
        if (!parsed || !parsed->is_object()) {
            Log::Line("callChannel: the channel information is not a JSON object (" + why + "); ignored");
            return;
        }
        Json& j = *parsed;
        // Fields are set in this order, and a bad value stops the message where it is.
        auto boolField = [&](const char* key, bool& field) {
            // A missing key means false and reading goes on; a value of another type, such as 1 or
            // "true", leaves the field alone and stops.
            if (!j.contains(key)) { field = false; return true; }
            if (!j[key].is_boolean()) {
                Log::Line(std::string("callChannel: '") + key + "' is not true or false; the rest is ignored");
                return false;
            }
            field = j[key].get<bool>();
            return true;
        };
        if (!j.contains("channelName")) {
            initChannel = Channel::Null;
        } else {
            auto c = j["channelName"].is_string() ? ParseChannel(j["channelName"].get<std::string>()) : std::nullopt;
            if (!c) {
                Log::Line("callChannel: unknown channel " + eng::Excerpt(j["channelName"].dump()) + "; the rest is ignored");
                return;
            }
            initChannel = *c;
        }
        if (!j.contains("mail")) {
            mail = "";
        } else if (j["mail"].is_string()) {
            mail = j["mail"].get<std::string>();
        } else {
            Log::Line("callChannel: 'mail' is not text; the rest is ignored");
            return;
        }
        // The chain stops at the first failing key: if showMail is 1, moreGames and ysclBtn are
        // already updated, while showMail and the fields after it keep their former values.
        if (!boolField("moreGames", moreGames) || !boolField("ysclBtn", ysclBtn) || !boolField("showMail", showMail) ||
            !boolField("showAdIcon", showAdIcon) || !boolField("showExit", showExit) ||
            !boolField("showLogout", showLogout))
            return;
        if (!j.contains("platform")) {
            platform = Platform::Null;
        } else {
            auto p = j["platform"].is_string() ? ParsePlatform(j["platform"].get<std::string>()) : std::nullopt;
            if (!p) {
                Log::Line("callChannel: unknown platform " + eng::Excerpt(j["platform"].dump()) + "; the rest is ignored");
                return;
            }
            platform = *p;
        }
        if (!boolField("showSideCard", showSideCard)) return;
        if (!j.contains("safeSize")) {
            safeSize = 0;
        } else if (j["safeSize"].is_number_integer()) {
            safeSize = j["safeSize"].get<int>();
        } else {
            Log::Line("callChannel: 'safeSize' is not a whole number; the rest is ignored");
            return;
        }
        if (!j.contains("entrance")) {
            entranceArr.clear();
        } else if (j["entrance"].is_string()) {
            entranceArr = StringToBoolList(j["entrance"].get<std::string>(), '_');
        } else {
            Log::Line("callChannel: 'entrance' is not text; the rest is ignored");
            return;
        }
    }
    if (ActionCh.empty()) return;
    // Seven bools go in side by side by position, so two swapped arguments would still compile.
    ChannelObj obj(initChannel, platform, mail, moreGames, ysclBtn, showMail, showAdIcon, showLogout, showExit,
                   showSideCard, safeSize, entranceArr);
    auto cb = std::move(ActionCh.front());
    ActionCh.pop_front();
    if (cb) cb(obj);
}

// ---- pictures ----------------------------------------------------------------------------

std::shared_ptr<eng::Sprite> ClientIdeMessage::ConvertFromBase64(const std::string& text) {
    auto bytes = eng::DecodeBase64(text);
    if (!bytes) return nullptr;
    std::string error;
    auto image = eng::DecodeImage(bytes->data(), bytes->size(), &error);
    if (!image) return nullptr;
    return eng::Sprite::FromImage(*image, "host picture");
}

// The message is a picture number, the separator and the picture as Base64. "3_Ovl_" has an empty
// picture and so selects the built-in customizeImgArr[2]. A message refused here returns before
// the pop, so the oldest callback keeps waiting.
void ClientIdeMessage::callImgArr(const std::string& imgStr) {
    auto sep = imgStr.find("_Ovl_");
    if (sep == std::string::npos) {
        Log::Line("callImgArr: the picture message has no '_Ovl_' separator; ignored");
        return;
    }
    std::string number = imgStr.substr(0, sep);
    std::string base64 = imgStr.substr(sep + 5);
    int n = 0;
    // At most eight digits, so the largest value is 99999999 and stoi cannot overflow an int.
    // Digits only also rules out a sign or leading blanks, which stoi alone would accept.
    bool numeric = !number.empty() && number.size() < 9 &&
                   std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!numeric) {
        Log::Line("callImgArr: picture number '" + eng::Excerpt(number) + "' is not a number; ignored");
        return;
    }
    n = std::stoi(number);
    if (!base64.empty()) {
        // This decode only tells two failures apart: text that is not Base64 is ignored, while
        // valid Base64 that is no picture goes on and serves the callback with a null sprite.
        if (!eng::DecodeBase64(base64)) {
            Log::Line("callImgArr: the picture is not valid Base64; ignored");
            return;
        }
        auto sprite = ConvertFromBase64(base64);
        if (ActionIMG.empty()) return;
        auto cb = std::move(ActionIMG.front());
        ActionIMG.pop_front();
        if (cb) cb(sprite);
        return;
    }
    // No picture from the host: the built-in one of that number.
    if (n < 1 || n > static_cast<int>(customizeImgArr.size())) {
        Log::Line("callImgArr: there is no built-in picture " + number + "; ignored");
        return;
    }
    if (ActionIMG.empty()) return;
    auto cb = std::move(ActionIMG.front());
    ActionIMG.pop_front();
    if (cb) cb(customizeImgArr[n - 1]);
    Log::Line("没有自定义图片使用默认参数");
}

// ---- texts and paths ---------------------------------------------------------------------

void ClientIdeMessage::callYSVal(const std::string& text) {
    // An empty text is only logged; the callback still runs with it, so the requester is not left
    // waiting.
    if (text.empty()) Log::Line("没有接收到参数");
    if (ActionString) {
        auto cb = std::move(ActionString);
        ActionString = nullptr;
        cb(text);
    }
}

void ClientIdeMessage::callAbPath(const std::string& paths) {
    if (!ActionAb) return;
    // The host sends the paths as a JSON list of texts, or joined by commas.
    std::vector<std::string> list;
    std::string why;
    auto j = eng::ParseBoundedJson(paths, kHostJson, why);
    if (j && j->is_array()) {
        for (const auto& p : *j)
            if (p.is_string()) list.push_back(p.get<std::string>());
    } else if (!j && !paths.empty() && paths.front() == '[') {
        // A text that starts like a list but does not parse is refused, because splitting it at
        // commas would hand out pieces with brackets and quotes in them. The callback stays
        // parked.
        Log::Line("callAbPath: the list of paths is " + why + "; ignored");
        return;
    } else if (!paths.empty()) {
        size_t start = 0;
        while (true) {
            size_t end = paths.find(',', start);
            // Pieces are not trimmed: "a, b" gives "a" and " b", and "a,,b" gives an empty entry
            // in the middle.
            list.push_back(paths.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    auto cb = std::move(ActionAb);
    ActionAb = nullptr;
    cb(list);
}

// ---- views -------------------------------------------------------------------------------

void ClientIdeMessage::abMask(const std::string&) {
    if (auto* mask = eng::FindObjectOfType<JADMask>(true)) mask->Show();
}

void ClientIdeMessage::callAcceptOperate(const std::string& type) {
    // Nothing is queued: an operation that arrives while no handler is registered is dropped.
    if (operateHandler) operateHandler(type);
}

void ClientIdeMessage::callNaviteData(const std::string& ad) {
    Log::Line("接受到调用命令================>");
    std::string error;
    // Parsed before the view is looked up, so a bad record leaves the current advert view as it
    // is.
    auto data = OvlNaviteAdData::FromJson(ad, kHostJson, error);
    if (!data) {
        Log::Line("callNaviteData: " + error + "; ignored");
        return;
    }
    if (auto* view = eng::FindObjectOfType<ADCanvasInfo>(true)) {
        view->showNativeAD(*data);
    } else {
        Log::Line("原生加载失败");
        Log::Line("请添加广告预制体");
    }
}

void ClientIdeMessage::hideNavite(const std::string&) {
    if (auto* view = eng::FindObjectOfType<ADCanvasInfo>(true)) view->Close();
    else Log::Line("请添加广告预制体");
}

void ClientIdeMessage::callIconNaviteData(const std::string& ad) {
    Log::Line("接受到调用命令================>");
    std::string error;
    auto data = OvlNaviteAdData::FromJson(ad, kHostJson, error);
    if (!data) {
        Log::Line("callIconNaviteData: " + error + "; ignored");
        return;
    }
    if (auto* view = eng::FindObjectOfType<ADCanvasIconInfo>(true)) {
        view->showNativeAD(*data);
    } else {
        Log::Line("原生ICON加载失败");
        Log::Line("请添加广告预制体");
    }
}

void ClientIdeMessage::IconSetActive(const std::string& type) {
    // Only the exact text "true" passes true; "True", "1" and an empty text all pass false.
    if (auto* view = eng::FindObjectOfType<ADCanvasIconInfo>(true)) view->setIconShow(type == "true");
}

void ClientIdeMessage::hideIconNavite(const std::string&) {
    if (auto* view = eng::FindObjectOfType<ADCanvasIconInfo>(true)) view->Close();
    else Log::Line("请添加ICON广告预制体");
}

void ClientIdeMessage::callSHowPP(const std::string& what) {
    auto* gate = eng::FindObjectOfType<JPrivacyPolicy>(true);
    if (!gate) return;
    // Only "jump" opens the game; any other text, an empty one included, leads to showPPScene.
    if (what == "jump") gate->openGame();
    else gate->showPPScene();
}
