#pragma once
// The one receiver of the native host's messages. It serves the callbacks parked by
// ClientIdeSystem (oldest first per kind), keeps the last channel information, decodes
// pictures sent as Base64 and forwards advert and privacy events to their views.
// A malformed message stops at its failing step; the next one is handled normally.
// Messages come from outside the game: each is bounded in size, JSON bodies also in depth,
// and what the log shows of them is cut short (eng::Excerpt).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/BoundedJson.h"
#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/bridge/ClientIdeSystem.h"

class ClientIdeMessage : public eng::Component {
public:
    // The object the host's answers go to (the game names it to the engine's host seam).
    static constexpr const char* kObjectName = "ClientIdeMessage";

    inline static eng::Handle<ClientIdeMessage> Instance;

    // The largest message handled: pictures arrive as Base64 text (a full-screen JPEG is a
    // few hundred KB). Longer messages are logged and ignored.
    static constexpr size_t kMaxMessageBytes = 4 * 1024 * 1024;
    // Channel and advert records are a few KB, three or four levels deep.
    static constexpr eng::JsonLimits kHostJson{256 * 1024, 32};

    VideoCallback Action;
    std::deque<PictureCallback> ActionIMG;
    std::deque<ChannelCallback> ActionCh;
    TextCallback ActionString;
    PathsCallback ActionAb;

    Channel initChannel = Channel::Null;
    std::string mail;
    bool showMail = false, moreGames = false, ysclBtn = false, showAdIcon = false, showLogout = false,
         showExit = false, showSideCard = false;
    bool showAdView = false, showAdIconView = false;
    std::vector<bool> entranceArr;
    std::vector<std::shared_ptr<eng::Sprite>> customizeImgArr;
    std::vector<std::string> customizeImgPaths;  // content pictures that fill customizeImgArr
    Platform platform = Platform::Null;
    int safeSize = 0;

    // Messages (the host calls them by name).
    void callMsg(const std::string& info);
    void callFail(const std::string& info);
    void callChannel(const std::string& info);
    void callImgArr(const std::string& imgStr);
    void callYSVal(const std::string& text);
    void callAbPath(const std::string& paths);
    void abMask(const std::string& ignored);
    void callAcceptOperate(const std::string& type);
    void callNaviteData(const std::string& ad);
    void hideNavite(const std::string& ignored);
    void callIconNaviteData(const std::string& ad);
    void IconSetActive(const std::string& type);
    void hideIconNavite(const std::string& ignored);
    void callSHowPP(const std::string& what);

    static std::vector<bool> StringToBoolList(const std::string& input, char splitter);
    static std::shared_ptr<eng::Sprite> ConvertFromBase64(const std::string& text);

    // The lucky-bag games register their operation handler here while they exist.
    inline static std::function<void(const std::string&)> operateHandler;

    bool OnMessage(std::string_view message, const std::any& argument) override;

    static void Reflect(eng::TypeBuilder<ClientIdeMessage>& t);

protected:
    void Awake() override;
    void OnDestroy() override;
};
