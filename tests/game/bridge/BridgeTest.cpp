/*
 * Checks the message bridge between the game and its native host in both directions. Going out,
 * ClientIdeSystem::Control sends the host a command and parks the caller's callback on the
 * ClientIdeMessage receiver. Coming back, the tests play the host themselves and hand answers to
 * the receiver, which serves the parked callback. The later tests feed it damaged, very deep or
 * very long bodies, which must neither crash it nor flood the log. The fixture installs the host
 * before it creates the receiver, because the receiver reports onReady as soon as it is added.
 */
#include <gtest/gtest.h>

#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/NativeHost.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Image.h"
#include "engine/render/Sprite.h"
#include "game/Game.h"
#include "game/bridge/AdViews.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/bridge/ClientIdeSystem.h"

using namespace eng;

namespace {
// Answers nothing, so a callback stays parked until the test delivers an answer. The commands the
// tests read are kept by the NativeHost base class.
class RecordingHost : public NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

// Both pointers only observe: NativeHost::Use takes over the host, and the receiver belongs to its
// game object.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        Log::Clear();
        RegisterGame(GameHost::None);
        auto h = std::make_unique<RecordingHost>();
        host = h.get();
        NativeHost::Use(std::move(h));
        receiver = GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        // Three built-in pictures of 2x2, 3x3 and 4x4 pixels, each a separate sprite, so a test
        // can tell by the pointer which one it was given.
        for (int i = 0; i < 3; ++i) {
            Image img;
            img.width = img.height = 2 + i;
            img.rgba.assign(img.width * img.height * 4, 255);
            receiver->customizeImgArr.push_back(Sprite::FromImage(img, "builtin" + std::to_string(i + 1)));
        }
    }
    void TearDown() override { ResetGame(); }
    // Needs at least one recorded command, which the receiver's onReady provides from SetUp on.
    const HostCommand& Last() { return host->commands().back(); }
    RecordingHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
};
}  // namespace

TEST_F(BridgeTest, ReceiverRegistersOnceAndSaysReady) {
    ASSERT_EQ(host->commands().size(), 1u);
    EXPECT_EQ(Last().method, "onReady");
    EXPECT_EQ(ClientIdeMessage::Instance.get(), receiver);
    // The handle turns false once its object is gone, so it can be tested safely after the step,
    // where a raw pointer would dangle.
    Handle<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<ClientIdeMessage>();
    Runtime::Get().Step(0.016f);
    EXPECT_FALSE(second) << "a second receiver destroys itself";
    EXPECT_TRUE(Log::Contains("销毁自身"));
    // The count is still 1: the second receiver left without sending an onReady of its own.
    EXPECT_EQ(host->commands().size(), 1u);
}

TEST_F(BridgeTest, VideoCallbackIsParkedReplacedAndServedOnce) {
    std::vector<std::string> got;
    ClientIdeSystem::Control(ClientIde::Video, "Coins", true, VideoCallback([&](bool ok) { got.push_back(ok ? "first+" : "first-"); }));
    EXPECT_EQ(Last().method, "TestADShowVideo");
    EXPECT_EQ(Last().parameter, "Coins");
    // There is one place for a video callback, shared by Video and TestVideo. Parking this one
    // drops the first without calling it, so "first-" is never recorded either.
    ClientIdeSystem::Control(ClientIde::TestVideo, "Brawns", VideoCallback([&](bool ok) { got.push_back(ok ? "second+" : "second-"); }));
    receiver->callMsg("");
    EXPECT_TRUE(got.empty()) << "an empty success text leaves the callback waiting";
    // A failure serves the callback with false and empties the place, so the success that follows
    // finds nobody to call.
    receiver->callFail("closed");
    receiver->callMsg("Brawns");
    EXPECT_EQ(got, (std::vector<std::string>{"second-"})) << "only the newest callback stays parked, and runs once";
    EXPECT_TRUE(Log::Contains("err：closed"));
    // The number is sent to the host as text.
    ClientIdeSystem::Control(ClientIde::ReqOperate, 2);
    EXPECT_EQ(Last().parameter, "2");
}

TEST_F(BridgeTest, ChannelAnswersServeCallbacksOldestFirst) {
    std::vector<int> served;
    // Records 1 whatever the message says, as a marker for the first callback; the second one
    // records the safeSize it receives. The order in served therefore shows who was called when.
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([&](const ChannelObj& c) { served.push_back(1 + 0 * c.safeSize()); }));
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([&](const ChannelObj& c) { served.push_back(c.safeSize()); }));
    // One message serves one callback and leaves the second waiting. The entrance text is split at
    // the underscores, and the case of its words does not matter.
    receiver->callChannel(R"({"channelName":"oppo","platform":"Android","safeSize":40,"showExit":true,"entrance":"true_false_TRUE"})");
    EXPECT_EQ(served, (std::vector<int>{1}));
    EXPECT_EQ(receiver->initChannel, Channel::oppo);
    EXPECT_EQ(receiver->platform, Platform::Android);
    EXPECT_EQ(receiver->entranceArr, (std::vector<bool>{true, false, true}));
    // This message has only a name, so safeSize 40, the platform and showExit from the previous
    // one must not linger. The second callback sees safeSize 0.
    receiver->callChannel(R"({"channelName":"vivo"})");
    EXPECT_EQ(served, (std::vector<int>{1, 0})) << "absent keys reset their fields";
    EXPECT_EQ(receiver->platform, Platform::Null);
    EXPECT_FALSE(receiver->showExit);
    receiver->callChannel("");
    EXPECT_TRUE(Log::Contains("使用默认参数"));
}

TEST_F(BridgeTest, BadChannelMessageStopsAtItsFailingStep) {
    int served = 0;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([&](const ChannelObj&) { ++served; }));
    // Fields are applied one after another as they are read. "Symbian" is no known platform, so
    // reading stops there: name and mail are already stored, safeSize 9 is not, and the callback
    // is not run.
    receiver->callChannel(R"({"channelName":"huawei","mail":"a@b","platform":"Symbian","safeSize":9})");
    EXPECT_EQ(served, 0);
    EXPECT_EQ(receiver->initChannel, Channel::huawei) << "fields before the fault keep their new values";
    EXPECT_EQ(receiver->mail, "a@b");
    EXPECT_EQ(receiver->safeSize, 0) << "fields after it are untouched";
    // Text that does not parse and a name in the wrong case must both leave the waiting callback
    // in the queue.
    receiver->callChannel("{not json");
    receiver->callChannel(R"({"channelName":"Oppo"})");  // names are case-sensitive
    EXPECT_EQ(served, 0);
    EXPECT_EQ(receiver->ActionCh.size(), 1u) << "the queue is unchanged";
    // An empty object is a valid message in which every key is absent, so it serves the callback
    // that survived the three bad ones.
    receiver->callChannel("{}");
    EXPECT_EQ(served, 1) << "the next good message is handled normally";
}

TEST_F(BridgeTest, StringToBoolListReadsTrueFalseAndLogsTheRest) {
    EXPECT_TRUE(ClientIdeMessage::StringToBoolList("", '_').empty());
    // Spaces around the text are dropped and case is ignored.
    EXPECT_EQ(ClientIdeMessage::StringToBoolList(" True_false_TRUE ", '_'), (std::vector<bool>{true, false, true}));
    // An unknown word becomes false instead of being skipped, so later entries keep their
    // positions.
    EXPECT_EQ(ClientIdeMessage::StringToBoolList("true_yes", '_'), (std::vector<bool>{true, false}));
    EXPECT_TRUE(Log::Contains("无法将字符串 'yes' 转换为布尔值"));
}

TEST_F(BridgeTest, PicturesComeFromTheHostOrTheBuiltInSet) {
    std::vector<std::shared_ptr<Sprite>> got;
    auto park = [&] { ClientIdeSystem::Control(ClientIde::Img, 2, PictureCallback([&](std::shared_ptr<Sprite> s) { got.push_back(s); })); };
    park();
    EXPECT_EQ(Last().parameter, "2");
    // The body is a picture number, the separator _Ovl_ and the picture in Base64. With nothing
    // after the separator the built-in picture is used; numbers count from 1, so 2 is index 1.
    receiver->callImgArr("2_Ovl_");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], receiver->customizeImgArr[1]);
    EXPECT_TRUE(Log::Contains("没有自定义图片使用默认参数"));

    park();
    // In turn: no separator, a number that is not one, a payload that is not Base64, and a number
    // past the three built-in pictures. The callback parked above has to outlast all four, because
    // the PNG below is delivered to it.
    for (const char* bad : {"2", "x_Ovl_", "2_Ovl_@@@not base64@@@", "9_Ovl_"}) receiver->callImgArr(bad);
    EXPECT_EQ(got.size(), 1u) << "malformed bodies serve nobody";
    EXPECT_EQ(receiver->ActionIMG.size(), 1u);

    Image img;
    img.width = 5;
    img.height = 3;
    img.rgba.assign(5 * 3 * 4, 128);
    auto png = EncodePng(img);
    ASSERT_TRUE(png);
    // The request was for picture 2 and the answer says 3, yet the callback is served: answers are
    // not matched to requests by number.
    receiver->callImgArr("3_Ovl_" + EncodeBase64(*png));
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[1]);
    EXPECT_EQ(got[1]->width(), 5);
    EXPECT_EQ(got[1]->pivot, Vector2(0.5f, 0.5f));

    park();
    // The payload is valid Base64 but not an image. Unlike the malformed bodies above, this does
    // use up the callback, which receives a null sprite and has to cope with it.
    receiver->callImgArr("1_Ovl_" + EncodeBase64(std::vector<uint8_t>{1, 2, 3, 4}));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_FALSE(got[2]) << "bytes that are no picture give no picture";
}

TEST_F(BridgeTest, TextAndPathCallbacksRunOnce) {
    // Starts as a value the host never sends, so the empty string below proves that the callback
    // ran.
    std::string text = "unset";
    ClientIdeSystem::Control(ClientIde::YsclVal, TextCallback([&](const std::string& t) { text = t; }));
    EXPECT_EQ(Last().parameter, "");
    // Unlike callMsg, an empty text is logged but still delivered, and the callback is released.
    receiver->callYSVal("");
    EXPECT_EQ(text, "");
    EXPECT_TRUE(Log::Contains("没有接收到参数"));
    EXPECT_FALSE(receiver->ActionString);
    std::vector<std::string> paths;
    ClientIdeSystem::Control(ClientIde::ABPath, PathsCallback([&](const std::vector<std::string>& p) { paths = p; }));
    // The paths arrive as a JSON array of strings and keep their order.
    receiver->callAbPath(R"(["a/b","c"])");
    EXPECT_EQ(paths, (std::vector<std::string>{"a/b", "c"}));
}

TEST_F(BridgeTest, RandomAndTruncatedBodiesNeverCrash) {
    const char* messages[] = {"callMsg", "callFail", "callChannel", "callImgArr", "callYSVal", "callAbPath",
                              "abMask", "callAcceptOperate", "callNaviteData", "hideNavite",
                              "callIconNaviteData", "IconSetActive", "hideIconNavite"};
    const std::string seeds[] = {
        R"({"channelName":"oppo","platform":"Android","safeSize":40,"entrance":"true_false"})",
        "2_Ovl_" + EncodeBase64(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0}),
        R"({"adList":[{"adId":"1","title":"t","imgUrlList":["u"],"creativeType":2}],"code":0,"config":{"isTest":true},"icon":{"type":1}})",
    };
    // The fixed seed gives the same sequence of bodies on every run, so a crash can be reproduced.
    std::mt19937 rng(1234);
    Log::SetEcho(false);
    for (int i = 0; i < 3000; ++i) {
        std::string body = seeds[rng() % 3];
        // Three kinds of damage: cut off at a random length from nothing to the whole seed, four
        // random bytes overwritten, or up to 39 bytes of pure noise. The first two stay close to
        // valid and get further into the parsing than noise does.
        switch (rng() % 3) {
            case 0: body = body.substr(0, rng() % (body.size() + 1)); break;
            case 1:
                for (int k = 0; k < 4; ++k) body[rng() % body.size()] = static_cast<char>(rng() % 256);
                break;
            default: {
                body.clear();
                for (int k = rng() % 40; k > 0; --k) body += static_cast<char>(rng() % 256);
            }
        }
        // Now and then a callback is parked, so that bodies which still parse also run the serving
        // code and not just the empty-queue path.
        if (rng() % 4 == 0) ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([](const ChannelObj&) {}));
        if (rng() % 4 == 0) ClientIdeSystem::Control(ClientIde::Img, 1, PictureCallback([](std::shared_ptr<Sprite>) {}));
        receiver->OnMessage(messages[rng() % std::size(messages)], std::string(body));
        // Keeps the log from growing over all 3000 rounds.
        if (i % 500 == 0) Log::Clear();
    }
    // Getting here is the whole check; what each message did is not examined.
    SUCCEED();
}

// Bodies an attacker on the host side could send: nested far deeper than any record, or
// far longer. None may crash the game (the JSON library recurses once a level when it dumps
// or copies a value), and the log shows only a short piece of each.
TEST_F(BridgeTest, DeepAndOversizedBodiesAreRefusedWithShortLogLines) {
    const char* messages[] = {"callMsg", "callFail", "callChannel", "callImgArr", "callYSVal", "callAbPath",
                              "abMask", "callAcceptOperate", "callNaviteData", "hideNavite",
                              "callIconNaviteData", "IconSetActive", "hideIconNavite", "callSHowPP"};
    constexpr int kLevels = 80000;
    // Builds a value nested kLevels deep around a single 1. The object form takes 6 characters a
    // level, about 480000 bytes, well below the size limit, so it has to be refused for its depth
    // and not its length.
    auto nest = [](const std::string& open, const std::string& close) {
        std::string s;
        s.reserve((open.size() + close.size()) * kLevels + 2);
        for (int i = 0; i < kLevels; ++i) s += open;
        s += "1";
        for (int i = 0; i < kLevels; ++i) s += close;
        return s;
    };
    const std::string deepList = nest("[", "]");
    const std::string bodies[] = {
        deepList,
        nest("{\"a\":", "}"),
        R"({"channelName":)" + deepList + "}",
        R"({"channelName":"oppo","platform":)" + deepList + "}",
        R"({"adList":[{"adId":)" + deepList + "}]}",
        R"({"channelName":"oppo","mail":")" + std::string(1024 * 1024, 'm') + R"("})",
        std::string(1024 * 1024, '\x1b'),
        std::string(ClientIdeMessage::kMaxMessageBytes + 1, 'x'),
        R"({"adList":[{"title":"\u001b[2J)" + std::string(200 * 1024, 't') + R"("}]})",
    };
    GameObject::Create("Card")->AddComponent<ADCanvasInfo>();  // shows (and logs) the advert it gets
    for (const auto& body : bodies) {
        // Gives callChannel a callback to serve for every body.
        ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([](const ChannelObj&) {}));
        for (const char* m : messages) receiver->OnMessage(m, std::string(body));
        // The log is cleared after each body, so these lines belong to the current one. The
        // failure text is cut to 200 characters, or a failing line would flood the test output
        // too.
        for (const auto& line : Log::Lines()) {
            EXPECT_LT(line.size(), 1000u) << line.substr(0, 200);
            EXPECT_EQ(line.find('\x1b'), std::string::npos) << "raw control bytes never reach the log";
        }
        Log::Clear();
    }
    EXPECT_EQ(receiver->initChannel, Channel::Null) << "a refused record sets no field";

    // Called directly rather than through OnMessage, so the depth limit is shown to hold in
    // callChannel itself.
    receiver->callChannel(R"({"channelName":)" + deepList + "}");
    EXPECT_TRUE(Log::Contains("nested deeper than 32 levels")) << (Log::Lines().empty() ? "" : Log::Lines().back());
    receiver->OnMessage("callYSVal", std::string(ClientIdeMessage::kMaxMessageBytes + 1, 'x'));
    // One byte over the limit: 4194304 + 1 = 4194305. The log gives the two sizes and the message
    // name, not the body.
    EXPECT_TRUE(Log::Contains("callYSVal: the message is 4194305 bytes, more than the 4194304 a host message may carry"));

    int served = 0;
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ChannelCallback([&](const ChannelObj&) { ++served; }));
    // Callbacks are served oldest first, and the loop above may have left some waiting. Only the
    // one just parked is kept, or an older one would take the answer. The queue cannot be empty
    // here, so end() - 1 is valid.
    receiver->ActionCh.erase(receiver->ActionCh.begin(), receiver->ActionCh.end() - 1);
    receiver->callChannel(R"({"channelName":"vivo","safeSize":12})");
    EXPECT_EQ(served, 1) << "a real record is still read after the attack";
    EXPECT_EQ(receiver->safeSize, 12);
}
