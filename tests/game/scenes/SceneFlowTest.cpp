/*
 * Runs the way from the menu through the loading scene into the mission, and the cover that fades
 * in on a death and out on a reveal. The tests step frames until a stretch of real time has
 * passed, then look at the active scene, the registered panels and the commands the host received.
 * Waits are cut to fall just before and just after an expected moment, so a changed delay in the
 * game code means changing the sums here as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Culture.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprites.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/bridge/ScriptedHost.h"
#include "game/menu/LevelPanel.h"
#include "game/menu/MainPanel.h"
#include "game/mission/GamePanel.h"
#include "game/scenes/LevelLoadFade.h"
#include "game/scenes/LoadPanel.h"
#include "game/state/BrawnManager.h"
#include "game/state/Constants.h"
#include "game/ui/LanguageManager.h"
#include "game/ui/UIManager.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {
// The shipped scenes and templates, with the scripted host answering pictures and the
// channel the way the desktop host does (one frame later).
class SceneFlowTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(InstallSceneContent());
        // The order matters: a request for picture "2" is expected to show index 1 of this list.
        for (const char* p : {"Host/Picture1", "Host/Picture2", "Host/Picture3"}) receiver->customizeImgArr.push_back(Sprites::Load(p));
    }
    // The time scale is static and outlives the test, and one test below sets it to 0.
    void TearDown() override {
        GameFixture::TearDown();
        Time::SetTimeScale(1.0f);
    }
    // The plain pointer is taken before ownership goes to the caller, so scripted is valid just as
    // long as the fixture keeps the host.
    std::unique_ptr<NativeHost> MakeHost() override {
        auto h = std::make_unique<ScriptedHost>();
        scripted = h.get();
        return h;
    }

    // Counts real time, so it also ends while the time scale is 0. The 1e-6 keeps a sum that lands
    // a rounding error short of the target from costing one more frame.
    static void Seconds(double s) {
        double end = Time::realtimeSinceStartup() + s - 1e-6;
        while (Time::realtimeSinceStartup() < end) Frames();
    }
    static bool Registered(const std::string& type) { return UIManager::FindRegistered(type) != nullptr; }
    static std::string Scene() { return SceneManager::GetActiveScene().name; }
    double SentAt(const std::string& method, const std::string& parameter) {
        return Count(method, parameter) ? Time::realtimeSinceStartup() : -1;
    }
    ScriptedHost* scripted = nullptr;  // the same host, as the type that takes scripted answers
};
}  // namespace

TEST_F(SceneFlowTest, LoadingBarFillsInTwoStepsThenRunsTheAction) {
    LoadPanel* load = UIManager::Instance().ShowPanel<LoadPanel>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(TemplateProblems(), "");
    EXPECT_FALSE(load->slider->gameObject()->activeSelf());
    EXPECT_EQ(load->bgImg->color, Color(0, 0, 0, 1));
    int ran = 0;
    load->GoMain([&] { ++ran; });
    EXPECT_EQ(Count("ADShowNative", "102"), 1);
    EXPECT_EQ(Count("CustomizeImg", "2"), 1);
    // The picture comes a frame later; the bar shows 0.2 s of real time after that.
    while (!load->slider->gameObject()->activeSelf()) Frames(1);
    EXPECT_EQ(load->bgImg->sprite, receiver->customizeImgArr[1]);
    EXPECT_EQ(load->bgImg->color, Color(1, 1, 1, 1));
    Seconds(1.0);
    EXPECT_NEAR(load->slider->value(), 0.0f, 0.02f) << "the first second fades the fill in";
    EXPECT_GT(load->fillImg->color.a, 0.9f);
    Seconds(1.0);
    // Two seconds after the bar appeared: one for the fade, one for the climb from 0 to 0.6.
    EXPECT_NEAR(load->slider->value(), 0.6f, 0.02f);
    Seconds(0.9);
    EXPECT_EQ(ran, 0);
    EXPECT_GT(load->slider->value(), 0.9f);
    // The waits since the bar appeared now add up to 3.02 s, just past the third second, in which
    // the bar goes from 0.6 to full.
    Seconds(0.12);
    EXPECT_EQ(ran, 1) << "the action runs when the bar is full";
    EXPECT_EQ(Count("ADShowNative", "144"), 1);
    Seconds(0.6);
    EXPECT_FALSE(Registered("LoadPanel")) << "and the panel closes";
}

TEST_F(SceneFlowTest, WithoutAPictureTheLoadingScreenWaits) {
    scripted->images["2"] = "none";
    LoadPanel* load = UIManager::Instance().ShowPanel<LoadPanel>();
    int ran = 0;
    load->GoMain([&] { ++ran; });
    // Longer than the roughly 3 s a whole run of the bar takes, so a bar that was merely late
    // would be caught.
    Seconds(5);
    EXPECT_FALSE(load->slider->gameObject()->activeSelf());
    EXPECT_EQ(load->bgImg->color, Color(0, 0, 0, 1));
    EXPECT_EQ(ran, 0);
}

TEST_F(SceneFlowTest, MenuOpensTheHubAndReportsHalfASecondLater) {
    SceneManager::LoadScene("Menu");
    Frames(2);
    EXPECT_EQ(Scene(), "Menu");
    EXPECT_TRUE(Registered("MainPanel"));
    EXPECT_EQ(TemplateProblems(), "");
    // Two frames and 0.4 s are still short of the half second; the 0.15 s further down goes past
    // it.
    Seconds(0.4);
    EXPECT_EQ(Count("onReqOperate", "1"), 0);
    Seconds(0.15);
    EXPECT_EQ(Count("onReqOperate", "1"), 1);
}

TEST_F(SceneFlowTest, ChoosingALevelSpendsABrawnAndGoesThroughTheLoadingScene) {
    SceneManager::LoadScene("Menu");
    Frames(2);
    BrawnManager::Instance().SetBrawns(1);
    BrawnManager::Instance().SetLevels(3);
    LevelPanel* levels = UIManager::Instance().ShowPanel<LevelPanel>();
    ASSERT_NE(levels, nullptr);
    Frames(1);
    levels->GetClickLevelID(2);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 0);
    EXPECT_EQ(Prefs::GetInt("TestBrawns"), 0);
    EXPECT_EQ(BrawnManager::Instance().tempLevelId, 2);
    // The clicked id counts from 1 and Constants::level from 0, so id 2 is stored as 1.
    EXPECT_EQ(Constants::level, 1);
    Frames(1);
    EXPECT_EQ(Scene(), "LoadScene");
    Seconds(0.6);
    EXPECT_FALSE(Registered("MainPanel"));
    EXPECT_FALSE(Registered("LevelPanel"));
    EXPECT_TRUE(Registered("LoadPanel"));
    // The bar needs about 3 s once its picture is there, so 3.5 s leaves room for the scene change
    // after it.
    Seconds(3.5);
    EXPECT_TRUE(Log::Contains("关卡:2"));
    EXPECT_EQ(Scene(), "GamePlay");
    EXPECT_TRUE(Registered("GamePanel"));
    EXPECT_EQ(TemplateProblems(), "");
    Seconds(2.1);
    EXPECT_EQ(Count("onReqOperate", "2"), 1);
}

TEST_F(SceneFlowTest, LoadingSceneClosesOnlyThePanelsThatAreThere) {
    // LevelPanel is left out here, so the loading scene meets a panel that was not opened as well
    // as two that were.
    UIManager::Instance().GetPanel<MainPanel>();
    UIManager::Instance().ShowPanel<GamePanel>();
    ASSERT_TRUE(Registered("MainPanel") && Registered("GamePanel"));
    Time::SetTimeScale(0.0f);  // a paused mission left it at 0
    SceneManager::LoadScene("LoadScene");
    Frames(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    Seconds(0.6);
    EXPECT_FALSE(Registered("MainPanel"));
    EXPECT_FALSE(Registered("GamePanel"));
    EXPECT_TRUE(Registered("LoadPanel"));
}

TEST_F(SceneFlowTest, DeathFadeFailsTheMissionAndRevealHoldsTheFirstMoments) {
    SceneManager::LoadScene("GamePlay");
    Frames(1);
    GameObject* root = GameObject::Create("Fade");
    GameObject* cover = GameObject::Create("Cover");
    // The fade component sits on the root and the cover is its child, so hiding the cover leaves
    // the component's own object active.
    cover->transform()->SetParent(root->transform());
    auto* image = cover->AddComponent<UIImage>();
    auto* fade = root->AddComponent<LevelLoadFade>();
    fade->LevelLoadFadeobj = cover;
    fade->fadeImage = image;
    std::string reason;
    double failedAt = -1;
    // The callback is static but captures locals of this test by reference, so it has to be
    // cleared before they go out of scope.
    LevelLoadFade::missionFailed = [&](const std::string& r) {
        reason = r;
        failedAt = Time::time();
    };

    double start = Time::time();
    // The last argument picks the direction: false covers the screen and then reports the failure,
    // true starts covered and fades away.
    fade->FadeAndLoadLevel(Color(0, 0, 0, 1), 2.0f, false);
    EXPECT_EQ(cover->layer, 14);
    EXPECT_TRUE(cover->activeSelf());
    Seconds(1.0);
    // Alpha grows evenly with time: 1.0 s of 2.0 s gives 0.5.
    EXPECT_NEAR(image->color.a, 0.5f, 0.03f);
    Seconds(1.05);
    EXPECT_EQ(reason, "You Die.");
    EXPECT_NEAR(failedAt - start, 2.0, 0.05);
    EXPECT_TRUE(cover->activeSelf());
    Seconds(1.0);
    EXPECT_FALSE(cover->activeSelf()) << "hidden a second after the report";

    // A reveal asked for in a fresh scene stays covering for 0.8 s, then fades.
    SceneManager::LoadScene("GamePlay");
    Frames(1);
    // The first root and cover belonged to the scene just replaced, so the pointers are set to new
    // objects before they are used again.
    root = GameObject::Create("Fade");
    cover = GameObject::Create("Cover");
    cover->transform()->SetParent(root->transform());
    image = cover->AddComponent<UIImage>();
    fade = root->AddComponent<LevelLoadFade>();
    fade->LevelLoadFadeobj = cover;
    fade->fadeImage = image;
    fade->FadeAndLoadLevel(Color(1, 1, 1, 1), 1.0f, true);
    Seconds(0.7);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    // 1.3 s in all: 0.8 s of holding and 0.5 s of the 1.0 s fade, which leaves alpha at about 0.5.
    Seconds(0.6);
    EXPECT_NEAR(image->color.a, 0.5f, 0.1f);
    // 1.9 s in all, past the end of the fade at 0.8 + 1.0 = 1.8 s.
    Seconds(0.6);
    EXPECT_FALSE(cover->activeSelf());
    LevelLoadFade::missionFailed = nullptr;
}
