/*
 * Checks the privacy gate, the policy text view and the receiver that passes host messages to
 * them. Control runs both ways: gate and view send commands, read back from the host's command
 * list, and the tests play the host's answers by calling the receiver. Scene loads go to a loader
 * that only records names, so the number of loads shows when the game was opened. Consent is kept
 * in Prefs under one key, which both the code and the tests use. The gate does its start work in
 * the first frame, so tests about loading step a frame before they send messages.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/host/NativeHost.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/bridge/JPrivacyPolicy.h"

using namespace eng;

namespace {
// Answers nothing, so a reply reaches the game only when a test calls the receiver itself. The
// base class still keeps the list of commands that the tests read.
class QuietHost : public NativeHost {
protected:
    void OnCall(const std::string&, const std::string&) override {}
};

// The first scene in miniature: the receiver, the gate with its policy page, the text view.
class PrivacyGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ResetGame();
        RegisterGame(GameHost::None);
        auto h = std::make_unique<QuietHost>();
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // NativeHost owns the object; the fixture only looks at it.
        host = h.get();
        NativeHost::Use(std::move(h));
        loaded.clear();
        SceneManager::SetBuildList({"Privacy", "Start"});
        // Stands in for real scene loading: it notes the name and reports success. It captures the
        // fixture, so it must not be called once the fixture is gone.
        SceneManager::SetLoader([this](const std::string& name) {
            loaded.push_back(name);
            return true;
        });
        receiver = GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        GameObject* g = GameObject::Create("Gate");
        gate = g->AddComponent<JPrivacyPolicy>();
        GameObject* page = GameObject::Create("Page");
        // As a child of the gate, the page is kept across loads along with it, which is why the
        // list at the end of SetUp leaves it out.
        page->transform()->SetParent(g->transform());
        gate->view = page;
        GameObject* d = GameObject::Create("Details");
        details = d->AddComponent<JPPDetails>();
        GameObject* view = GameObject::Create("View");
        // Starts hidden, so finding it active later proves that show() opened it.
        view->SetActive(false);
        details->View = view;
        GameObject* scroll = GameObject::Create("Scroll");
        auto* viewport = scroll->AddComponent<RectTransform>();
        viewport->SetSizeDelta({300, 100});
        GameObject* content = GameObject::Create("Content");
        auto* contentRect = content->AddComponent<RectTransform>();
        content->transform()->SetParent(scroll->transform(), false);
        // Content 500 high in a viewport of 100 leaves 400 to scroll. Without an overflow the
        // scroll position would have nothing to act on.
        contentRect->SetSizeDelta({300, 500});
        auto* sr = scroll->AddComponent<ScrollRect>();
        sr->viewport = viewport;
        sr->content = contentRect;
        // Starts at the opposite end from the 1.0 that the policy text test expects, so the jump
        // there is a real change.
        sr->SetVerticalNormalizedPosition(0.0f);
        details->scrollView = sr;
        GameObject* text = GameObject::Create("Text");
        text->AddComponent<RectTransform>();
        details->contetText = text->AddComponent<Text>();
        // A marker text: it tells "left alone" apart from "replaced" when the host answers.
        details->contetText->text = "old";
        // The recorded loads replace the scene; keep the fixture's objects across them.
        for (GameObject* go : {g, d, view, scroll, text}) DontDestroyOnLoad(go);
    }
    void TearDown() override { ResetGame(); }
    void Frame() { Runtime::Get().Step(1.0f / 60.0f); }

    QuietHost* host = nullptr;
    ClientIdeMessage* receiver = nullptr;
    JPrivacyPolicy* gate = nullptr;
    JPPDetails* details = nullptr;
    std::vector<std::string> loaded;
};
}  // namespace

TEST_F(PrivacyGateTest, GateOpensTheGameAtOnceAndShowsThePageOnlyWhenAskedAndNotAgreed) {
    Frame();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start"})) << "the start scene (build index 1) loads at once";
    EXPECT_FALSE(gate->view->activeSelf()) << "the page is hidden when the gate starts";
    receiver->callSHowPP("show");
    EXPECT_TRUE(gate->view->activeSelf());
    // Agreeing stores the consent and asks for the game scene. The load is counted after the next
    // frame, as the second one after the load at start.
    gate->onEnter();
    EXPECT_EQ(Prefs::GetString("Agree to the privacy policy"), "Agreed");
    Frame();
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(PrivacyGateTest, AgreedPlayersAndJumpGoStraightToTheGame) {
    Frame();
    Prefs::SetString("Agree to the privacy policy", "Agreed");
    receiver->callSHowPP("show");
    EXPECT_FALSE(gate->view->activeSelf());
    // A frame between the two messages lets the first request finish, so that each can count as a
    // load of its own.
    Frame();
    receiver->callSHowPP("jump");
    Frame();
    // Three loads: one at start, one for "show" with consent already stored, and one for "jump".
    EXPECT_EQ(loaded.size(), 3u);
}

TEST_F(PrivacyGateTest, RefuseQuitsAndTheLinksAskTheHost) {
    gate->onExit();
    EXPECT_EQ(host->commands().back().method, "ADShowQuit");
    gate->showPP();
    EXPECT_EQ(host->commands().back().method, "YinSiZhengCe");
}

TEST_F(PrivacyGateTest, PolicyTextViewShowsTheHostTextButKeepsItForMinusOne) {
    details->show();
    EXPECT_EQ(host->commands().back().method, "YinSiZhengCeVal");
    // "-1" is the host's way of saying it has no text. The view stays open with the old text
    // instead of showing the number.
    receiver->callYSVal("-1");
    EXPECT_EQ(details->contetText->text, "old");
    EXPECT_TRUE(details->View->activeSelf());
    // Closing and opening again checks that a second round still takes an answer after the first
    // one brought no text.
    details->hide();
    details->show();
    receiver->callYSVal("Policy text");
    EXPECT_EQ(details->contetText->text, "Policy text");
    EXPECT_FLOAT_EQ(details->scrollView->verticalNormalizedPosition(), 1.0f);
}
