/*
 * Runs a small panel through its whole life in the UI manager: created hidden or shown, faded,
 * hidden, destroyed and created again. Each test writes a canvas and a panel prefab to a temporary
 * content folder, so the manager builds them by its normal loading path. Stepping fixed 1/60 s
 * frames while changing the time scale separates what runs on real time from what waits for game
 * time. Channel answers are fed in by calling the message receiver directly, as no real host
 * replies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/host/NativeHost.h"
#include "game/Game.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/ui/UIManager.h"

using namespace eng;

namespace {
// Counts Init calls over all panel instances, so it also shows when a second panel has been built.
// SetUp sets it back to 0 for each test.
int g_inits = 0;

// Reflect passes on the base panel's fields, which lets the prefab below set values such as
// fadeTime and buttons on this type.
class TestPanel : public BasePanel {
public:
    void Init() override { ++g_inits; }
    static void Reflect(TypeBuilder<TestPanel>& t) { t.Base<BasePanel>(); }
};

class QuietHost : public NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

const char* kCanvas = R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "referenceResolution": [1280, 720]}]})";

// A panel without fade groups: the creation step adds them.
const char* kPanel = R"({"name": "TestPanel",
  "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                 {"type": "TestPanel", "OpenButtnAnime": true, "fadeTime": 1.0, "formTransForm": "Form:RectTransform",
                  "buttons": ["Form/Play", "Form/Quit"]}],
  "children": [{"name": "Form", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}],
                "children": [{"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
                             {"name": "Quit", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]
})";

class PanelTest : public ::testing::Test {
protected:
    // The prefab files are written before the content root points at them, and the panel type is
    // registered before any prefab names it. The process id in the folder name keeps test
    // processes running side by side out of each other's files.
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        Log::Clear();
        RegisterGame(GameHost::None);
        Types::Register<TestPanel>();
        g_inits = 0;
        dir_ = std::filesystem::temp_directory_path() / ("precinct-panels-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "prefabs/UI");
        std::ofstream(dir_ / "prefabs/UI/Canvas.json") << kCanvas;
        std::ofstream(dir_ / "prefabs/UI/TestPanel.json") << kPanel;
        Resources::SetContentRoot(dir_.string());
        auto h = std::make_unique<QuietHost>();
        // The plain pointer is taken before ownership moves to NativeHost. Count reads the
        // recorded commands through it, so it must not be used after the host is replaced.
        host = h.get();
        NativeHost::Use(std::move(h));
        receiver = GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    }
    // The game is reset before its prefab folder is deleted. The content root is then pointed back
    // at the repository's content, so later tests don't look in the deleted folder.
    void TearDown() override {
        ResetGame();
        std::filesystem::remove_all(dir_);
        Resources::SetContentRoot(std::string(PRECINCT_SOURCE_DIR) + "/content");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Runtime::Get().Step(1.0f / 60.0f);
    }
    size_t Count(const std::string& method) {
        size_t n = 0;
        for (const auto& c : host->commands()) n += c.method == method;
        return n;
    }
    std::filesystem::path dir_;
    QuietHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
    UIManager& ui() { return UIManager::Instance(); }
};
}  // namespace

TEST_F(PanelTest, ShowFindsOrCreatesOnePanelAndGetCreatesItHidden) {
    ui().HidePanel<TestPanel>();
    EXPECT_TRUE(Log::Lines().empty() || !Log::Contains("删除面板")) << "hiding an unregistered panel does nothing";
    TestPanel* hidden = ui().GetPanel<TestPanel>();
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(hidden->transform()->parent(), ui().canvasTrans.get());
    // Two frames pass with the panel inactive, which shows that Init is tied to the first showing
    // and not to creation.
    Frames(2);
    EXPECT_EQ(g_inits, 0) << "Init waits for the first showing";
    EXPECT_EQ(ui().ShowPanel<TestPanel>(), hidden);
    Frames(1);
    EXPECT_EQ(g_inits, 1);
    Log::Clear();
    EXPECT_EQ(ui().ShowPanel<TestPanel>(), hidden);
    // Showing a panel that is already visible returns the same object and logs this single line,
    // with no creation or Init in between.
    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"显示"}));
    EXPECT_EQ(ui().canvasTrans->childCount(), 1);
    EXPECT_EQ(Count("onChannelInfo"), 1u) << "the creation step asks for the channel once";
}

TEST_F(PanelTest, CreationAddsMissingFadeGroupsAndAppliesTheSafeArea) {
    TestPanel* p = ui().ShowPanel<TestPanel>();
    ASSERT_TRUE(p->panelCanvasGroup && p->canvasGroup);
    EXPECT_EQ(p->canvasGroup->gameObject()->name, "Form");
    receiver->callChannel(R"({"safeSize": 40})");
    // A safe size of 40 moves the left edge in by 40 and the right edge by -40, so the stretched
    // form ends up 80 units narrower with its height unchanged.
    EXPECT_EQ(p->formTransForm->offsetMin(), Vector2(40, 0));
    EXPECT_EQ(p->formTransForm->offsetMax(), Vector2(-40, 0));
}

TEST_F(PanelTest, HideAtTimeScaleZeroSlidesAwayButWaitsForGameTime) {
    TestPanel* p = ui().ShowPanel<TestPanel>();
    // The handle turns false once the object is destroyed, so it can be tested after the panel is
    // gone, when p may no longer be used.
    Handle<GameObject> go(p->gameObject());
    Frames(30);
    Time::SetTimeScale(0);
    ui().HidePanel<TestPanel>();
    // One second of real time passes while game time stands still: the slide finishes, but the
    // panel remains active.
    Frames(60);
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_NEAR(p->formTransForm->localPosition().y, -1100.0f, 0.5f) << "the slide runs in real time";
    EXPECT_NEAR(p->formTransForm->localScale().x, 0.0f, 1e-3f);
    Time::SetTimeScale(1);
    // 25 frames are about 0.42 s of game time, short of the 0.5 s wait. The 10 frames that follow
    // bring it to about 0.58 s, and the panel is destroyed.
    Frames(25);
    EXPECT_TRUE(go) << "0.5 s of game time have not passed yet";
    Frames(10);
    EXPECT_FALSE(go);
    EXPECT_TRUE(Log::Contains("删除面板"));
    EXPECT_EQ(ui().FindPanel("TestPanel"), nullptr);
    ui().ShowPanel<TestPanel>();
    Frames(1);
    EXPECT_EQ(g_inits, 2) << "a fresh panel runs Init again";
}

TEST_F(PanelTest, ButtonsPopInOnlyWhileGameTimeRuns) {
    Time::SetTimeScale(0);
    TestPanel* p = ui().ShowPanel<TestPanel>();
    // 1.5 s of real time leave the buttons at scale 0, so the pop-in can't be running on unscaled
    // time.
    Frames(90);
    for (auto& b : p->buttons) EXPECT_FLOAT_EQ(b->transform()->localScale().x, 0.0f);
    Time::SetTimeScale(1);
    Frames(70);
    for (auto& b : p->buttons) {
        EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1.0f);
        EXPECT_TRUE(b->GetComponent<ButtonAnime>()) << "press feedback is added when the pop-in ends";
    }
}

TEST_F(PanelTest, ChannelAnswerAfterThePanelIsGoneIsHarmless) {
    TestPanel* p = ui().ShowPanel<TestPanel>();
    // Destroys the object without going through HidePanel, so the manager has to notice the dead
    // entry by itself.
    DestroyImmediate(p->gameObject());
    EXPECT_EQ(ui().FindPanel("TestPanel"), nullptr) << "a panel destroyed behind the registry's back is forgotten";
    // Nothing is compared after this call: the test passes if the answer is handled without a
    // panel to apply it to.
    receiver->callChannel(R"({"safeSize": 10})");
    SUCCEED();
}
