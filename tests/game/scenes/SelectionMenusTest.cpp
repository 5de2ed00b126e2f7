/*
 * Checks the character carousel, the level grid and the sliding menu pages on objects wired up by
 * hand instead of a shipped scene. The tests press buttons or call the handlers directly, step
 * frames, and read the outcome from shared state: Prefs for coins, owned characters and unlocked
 * levels, Constants for the current choice, and the host's command list for adverts and messages.
 * Scene loads end in a loader that just notes the name. Tests that loop over start conditions
 * reset the runtime and the prefs inside the loop, so that one case does not leak into the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/NativeHost.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bridge/ClientIdeMessage.h"
#include "game/scenes/LevelSelection.h"
#include "game/scenes/MenuUIManager.h"
#include "game/scenes/RobotSelection.h"
#include "game/state/Constants.h"
#include "game/ui/LanguageManager.h"
#include "tests/game/GameFixture.h"

using namespace eng;

namespace {

class SelectionMenusTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        loaded.clear();
        SceneManager::SetBuildList({"ModeSelection", "GamePlay"});
        // Returning true reports the load as done although no scene is built, so the objects a
        // test made are not replaced by scene content.
        SceneManager::SetLoader([this](const std::string& name) {
            loaded.push_back(name);
            return true;
        });
        // Neither value is what a menu sets on a first start, so a later 0 in either one shows
        // that the component wrote it.
        Constants::selectedCharacter = 1;
        Constants::level = 7;
    }

    // Steps whole frames until `seconds` of game time have passed.
    static void Run(double seconds) {
        // Game time, unlike real time, stands still at a time scale of 0, and this loop would then
        // not end. The 1e-6 absorbs rounding in the summed frame times.
        double end = Time::time() + seconds - 1e-6;
        while (Time::time() < end) Frames();
    }

    // The lists, labels and buttons are filled in before the frame step at the end, so code that
    // runs on the first frame finds them. Prefs that the start should see must be set before this
    // call, and values the first start would overwrite must be set after it.
    RobotSelection* MakeRobots() {
        robots = GameObject::Create("RobotSelection")->AddComponent<RobotSelection>();
        for (int i = 0; i < 3; ++i) {
            robots->Characters.push_back(GameObject::Create("Officer" + std::to_string(i)));
            robots->properties.push_back(GameObject::Create("Card" + std::to_string(i)));
        }
        // Indexed like Characters: 0 is free, 1 costs 5000 and 2 costs 9000. The price label and
        // buying tests count on these numbers.
        robots->CharactersPrices = {0, 5000, 9000};
        robots->playButton = GameObject::Create("Select");
        robots->buyButton = GameObject::Create("Buy");
        robots->buyButton->SetActive(false);
        robots->adBuyPanel = GameObject::Create("AdBuyPolicyPanel");
        robots->adBuyPanel->SetActive(false);
        robots->totalCashText = GameObject::Create("Cash")->AddComponent<Text>();
        robots->priceText = GameObject::Create("Price")->AddComponent<Text>();
        robots->nextBtn = GameObject::Create("Next")->AddComponent<Button>();
        robots->prevBtn = GameObject::Create("Prev")->AddComponent<Button>();
        Frames();
        return robots;
    }

    // Ten level buttons, each with its "Lock" child, and ten highlights.
    LevelSelection* MakeLevels(int count = 10) {
        GameObject* go = GameObject::Create("LevelSelection");
        levels = go->AddComponent<LevelSelection>();
        levels->loading = GameObject::Create("Loading");
        for (int i = 0; i < count; ++i) {
            GameObject* b = GameObject::Create("Level" + std::to_string(i + 1));
            b->AddComponent<Button>();
            GameObject* lock = GameObject::Create("Lock");
            // The lock must stay the first child, because Playable fetches it with GetChild(0).
            lock->transform()->SetParent(b->transform());
            levels->levels.push_back(b);
            levels->hover.push_back(GameObject::Create("Hover" + std::to_string(i + 1)));
        }
        levels->playBtn = GameObject::Create("Play")->AddComponent<Button>();
        Frames();
        return levels;
    }
    // Returns whether the level's button can be pressed, and checks on the way that the lock mark
    // shows exactly when it cannot. A mismatch is recorded as a failure but does not stop the
    // caller, which still gets the button's state.
    static bool Playable(const Handle<GameObject>& level) {
        GameObject* lock = level->transform()->GetChild(0)->gameObject();
        bool interactable = level->GetComponent<Button>()->interactable;
        EXPECT_EQ(interactable, !lock->activeSelf()) << level->name << ": lock mark and button disagree";
        return interactable;
    }

    // These two point at the component made last. After a Runtime::Reset they are stale until the
    // matching Make call has run again.
    RobotSelection* robots = nullptr;
    LevelSelection* levels = nullptr;
    std::vector<std::string> loaded;
};

}  // namespace

// ---- character carousel ------------------------------------------------------------------

TEST_F(SelectionMenusTest, CharacterFirstStartEmptiesThePoolAndOwnsCharacterZero) {
    Prefs::SetInt("totalCoins", 700);  // left by an older install without character flags
    MakeRobots();
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(Prefs::GetInt("totalCoins", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Character0", -1), 1);
    EXPECT_EQ(Prefs::GetInt("Character1", -1), 0);
    EXPECT_EQ(Prefs::GetInt("Character2", -1), 0);
    EXPECT_TRUE(Log::Contains("RobotSelection: first start"));
    EXPECT_EQ(Constants::selectedCharacter, 0);
    EXPECT_EQ(Shown(robots->Characters), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Shown(robots->properties), (std::vector<bool>{true, false, false}));

    // The next start finds "Character0" and keeps the pool.
    Prefs::SetInt("totalCoins", 3000);
    // Clears the objects but keeps the saved prefs, which makes the next MakeRobots a second
    // start.
    Runtime::Reset();
    MakeRobots();
    EXPECT_EQ(Prefs::GetInt("totalCoins"), 3000);
}

TEST_F(SelectionMenusTest, CharacterStepsWrapAndShowPlayForOwnedOnes) {
    MakeRobots();
    // Set after MakeRobots, because the first start writes 0 for this character. It also shows
    // that ownership is looked up when stepping and not just once at the start.
    Prefs::SetInt("Character2", 1);  // bought in the outfit shop
    struct Case {
        bool next;
        int expected;
        bool owned;
    };
    // Starting at 0, forward gives 1, 2 and then wraps to 0; backward wraps to 2 and then gives 1.
    // Characters 0 and 2 are owned, so just 1 shows the buy button.
    for (Case c : {Case{true, 1, false}, Case{true, 2, true}, Case{true, 0, true}, Case{false, 2, true},
                   Case{false, 1, false}}) {
        // The count keeps growing over the loop, so a press is measured against the value just
        // before it.
        int comBefore = Count("ADShowNative", "101");
        c.next ? robots->nextBtn->Press() : robots->prevBtn->Press();
        EXPECT_EQ(robots->Counter(), c.expected);
        EXPECT_EQ(Constants::selectedCharacter, c.expected);
        std::vector<bool> one(3, false);
        one[c.expected] = true;
        EXPECT_EQ(Shown(robots->Characters), one);
        EXPECT_EQ(Shown(robots->properties), one);
        EXPECT_EQ(robots->playButton->activeSelf(), c.owned);
        EXPECT_EQ(robots->buyButton->activeSelf(), !c.owned);
        EXPECT_EQ(Count("ADShowNative", "101"), comBefore + 1);
    }
    EXPECT_TRUE(Log::Contains("Character1")) << "a step forward logs the key";
    // The price label is read after a frame. The last step ended on character 1, hence 5000.
    Frames();
    EXPECT_EQ(robots->priceText->text, "5000");
}

TEST_F(SelectionMenusTest, CharacterBuyPaysOrOpensTheVideoOffer) {
    struct Case {
        int coins;
        bool bought;
    };
    // The exact price is enough: 9000 coins pay for character 2 and leave 0. With 8999, one short,
    // nothing is taken and the video offer opens.
    for (Case c : {Case{9000, true}, Case{8999, false}}) {
        SCOPED_TRACE(c.coins);
        Runtime::Reset();
        // Saved values survive Runtime::Reset, so without this the character bought in the first
        // case would still be owned in the second.
        Prefs::Use(nullptr);
        // The reset took the fixture's receiver along with the other objects, so a new one takes
        // its place.
        receiver = GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
        MakeRobots();
        // Must follow MakeRobots: on these empty prefs the first start sets the coins to 0.
        Prefs::SetInt("totalCoins", c.coins);
        robots->PrevRobot();  // character 2, 9000
        robots->Buy();
        EXPECT_EQ(Prefs::GetInt("Character2"), c.bought ? 1 : 0);
        EXPECT_EQ(Prefs::GetInt("totalCoins"), c.bought ? 0 : c.coins);
        EXPECT_EQ(robots->playButton->activeSelf(), c.bought);
        EXPECT_EQ(robots->buyButton->activeSelf(), !c.bought);
        EXPECT_EQ(robots->adBuyPanel->activeSelf(), !c.bought);
    }
}

TEST_F(SelectionMenusTest, CharacterVideoPurchaseGrantsOnSuccessEvenAfterTheSceneWent) {
    MakeRobots();
    robots->NextRobot();
    robots->AdBuyPolicy();
    EXPECT_EQ(Last().method, "TestADShowVideo");
    EXPECT_EQ(Last().parameter, "buyPolicy");
    // A failed video has to leave the character locked and tell the player so.
    receiver->callFail("closed");
    EXPECT_EQ(Prefs::GetInt("Character1"), 0);
    EXPECT_EQ(Last().parameter, "Failed to obtain role!");

    robots->AdBuyPolicy();
    // The answer arrives after the component is gone, so granting the character must not depend on
    // the object that asked for the video.
    DestroyImmediate(robots->gameObject());
    // The reply carries the same "buyPolicy" that was sent with the request.
    receiver->callMsg("buyPolicy");
    EXPECT_EQ(Prefs::GetInt("Character1"), 1);
    EXPECT_EQ(Last().method, "ADShowAlert");
    EXPECT_EQ(Last().parameter, "congratulations! Successfully purchased role!");
}

// ---- level grid --------------------------------------------------------------------------

TEST_F(SelectionMenusTest, LevelGridUnlocksUpToLastLevelUnLock) {
    struct Case {
        int stored;  // -1: key absent
        int playable;
        int highlighted;  // 0-based, -1 none
    };
    // A missing key counts as 1 and is saved as 1. A stored 3 opens levels 1 to 3 and highlights
    // index 2. 12 is beyond the ten buttons: all of them can be played and no highlight shows, yet
    // Constants::level still becomes 11.
    for (Case c : {Case{-1, 1, 0}, Case{3, 3, 2}, Case{10, 10, 9}, Case{12, 10, -1}}) {
        SCOPED_TRACE(c.stored);
        Runtime::Reset();
        Prefs::Use(nullptr);
        if (c.stored >= 0) Prefs::SetInt("LastLevelUnLock", c.stored);
        // As if coming from a paused mission; the grid has to set the scale back to 1.
        Time::SetTimeScale(0);
        MakeLevels();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(Prefs::GetInt("LastLevelUnLock"), c.stored < 0 ? 1 : c.stored);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(Playable(levels->levels[i]), i < c.playable) << "level " << i + 1;
        std::vector<bool> hl(10, false);
        if (c.highlighted >= 0) hl[c.highlighted] = true;
        EXPECT_EQ(Shown(levels->hover), hl);
        EXPECT_EQ(Constants::level, (c.stored < 0 ? 1 : c.stored) - 1);
        EXPECT_FALSE(levels->loading->activeSelf());
    }
}

TEST_F(SelectionMenusTest, ChoosingALevelMovesTheHighlight) {
    Prefs::SetInt("LastLevelUnLock", 5);
    MakeLevels();
    // Index 1 is level 2. The highlight leaves index 4, where the stored 5 had put it, and moves
    // here.
    levels->levels[1]->GetComponent<Button>()->Press();
    EXPECT_EQ(Constants::level, 1);
    EXPECT_EQ(Shown(levels->hover), (std::vector<bool>{false, true, false, false, false, false, false, false, false, false}));
    levels->levels[7]->GetComponent<Button>()->Press();  // locked: the button ignores it
    EXPECT_EQ(Constants::level, 1);
}

TEST_F(SelectionMenusTest, LevelPlayLoadsTheMission2Point5SecondsLater) {
    MakeLevels();
    levels->playBtn->Press();
    EXPECT_TRUE(levels->loading->activeSelf());
    // Still 0.1 s short of the delay; the 0.2 s that follows brings the total to 2.6 s.
    Run(2.4);
    EXPECT_TRUE(loaded.empty());
    Run(0.2);
    Frames(5);  // the asynchronous load spreads over a few frames
    EXPECT_EQ(loaded, (std::vector<std::string>{"GamePlay"}));
}

TEST_F(SelectionMenusTest, LevelBackReloadsTheSelectionScene) {
    MakeLevels();
    levels->Back();
    Frames();
    EXPECT_EQ(loaded, (std::vector<std::string>{"ModeSelection"}));
}

// ---- pages and dialogs -------------------------------------------------------------------

namespace {

struct Pages {
    MenuUIManager* ui = nullptr;
    std::vector<GameObject*> pages;  // main, robot, weapon, level
};

// Each page slides in along x from 1000 to 0 in 0.5 s.
Pages MakePages() {
    // The four pages share this one clip, while time and speed belong to the state in a page's own
    // Animation. That lets one page play it forwards while another plays it backwards.
    auto clip = std::make_shared<AnimationClip>("PageIn");
    clip->Position("", 0.0f, {1000, 0, 0}).Position("", 0.5f, {0, 0, 0});
    Pages p;
    p.ui = GameObject::Create("MenuUIManager")->AddComponent<MenuUIManager>();
    for (const char* name : {"MainMenu", "RobotPage", "WeaponPage", "LevelPage"}) {
        GameObject* page = GameObject::Create(name);
        auto* a = page->AddComponent<Animation>();
        // A page stays where it was put until a menu operation starts its clip.
        a->playAutomatically = false;
        a->AddClip(clip);
        a->clip = "PageIn";
        // The name is wrapped in std::string so that the text is compared and not two pointers.
        // The main page starts in place at 0, the others at 1000, where the clip begins.
        page->transform()->SetLocalPosition({name == std::string("MainMenu") ? 0.0f : 1000.0f, 0, 0});
        p.pages.push_back(page);
    }
    p.ui->mainMenuBg = p.pages[0];
    p.ui->robotSelectionBg = p.pages[1];
    p.ui->weaponSelectionBg = p.pages[2];
    p.ui->levelSelectionBg = p.pages[3];
    p.ui->weapons = GameObject::Create("Weapons");
    p.ui->weapons->SetActive(false);
    p.ui->charaters = GameObject::Create("Characters");
    p.ui->loading = GameObject::Create("Loading");
    p.ui->loading->SetActive(false);
    // The four dialogs are left active here; the first frame has to hide them, which
    // PagesSlideInForwardsAndOutBackwards checks.
    p.ui->exitPanel = GameObject::Create("ExitPanel");
    p.ui->logoutPanel = GameObject::Create("LogoutPanel");
    p.ui->adBuyPolicyPanel = GameObject::Create("AdBuyPolicyPanel");
    p.ui->adBuyGunPanel = GameObject::Create("AdBuyGunPanel");
    return p;
}

float X(GameObject* go) { return go->transform()->localPosition().x; }

}  // namespace

TEST_F(SelectionMenusTest, PagesSlideInForwardsAndOutBackwards) {
    Pages p = MakePages();
    Frames();
    EXPECT_FALSE(p.ui->exitPanel->activeSelf());
    EXPECT_FALSE(p.ui->logoutPanel->activeSelf());
    EXPECT_FALSE(p.ui->adBuyPolicyPanel->activeSelf());
    EXPECT_FALSE(p.ui->adBuyGunPanel->activeSelf());

    // Leaves the main page: the robot page comes in and the main page goes out.
    p.ui->PlayMainMenu();
    AnimationState& in = (*p.pages[1]->GetComponent<Animation>())["PageIn"];
    AnimationState& out = (*p.pages[0]->GetComponent<Animation>())["PageIn"];
    EXPECT_EQ(in.speed, 1);
    EXPECT_EQ(out.speed, -1);
    EXPECT_FLOAT_EQ(out.time, 0.5f) << "the outgoing page starts from its clip's end";
    // The manager's anim is left on the outgoing page and not on the one that slides in.
    EXPECT_EQ(p.ui->anim.get(), p.pages[0]->GetComponent<Animation>());
    // 0.7 s is longer than the 0.5 s clip, so both pages have come to rest.
    Run(0.7);
    EXPECT_NEAR(X(p.pages[1]), 0.0f, 1e-3);
    EXPECT_NEAR(X(p.pages[0]), 1000.0f, 1e-3);

    // Goes on from the robot page to the weapon page, and the displayed weapons take the place of
    // the characters.
    p.ui->PlayCharacterSelection();
    EXPECT_TRUE(p.ui->weapons->activeSelf());
    EXPECT_FALSE(p.ui->charaters->activeSelf());
    Run(0.7);
    EXPECT_NEAR(X(p.pages[2]), 0.0f, 1e-3);
    EXPECT_NEAR(X(p.pages[1]), 1000.0f, 1e-3);

    // The same pair of pages with the roles swapped, so the weapon page now plays backwards and
    // returns to 1000.
    p.ui->BackWeaponSelection();
    EXPECT_FALSE(p.ui->weapons->activeSelf());
    EXPECT_TRUE(p.ui->charaters->activeSelf());
    Run(0.7);
    EXPECT_NEAR(X(p.pages[1]), 0.0f, 1e-3);
    EXPECT_NEAR(X(p.pages[2]), 1000.0f, 1e-3);
}

TEST_F(SelectionMenusTest, EveryPageOperationCallsItsAdvertMoment) {
    Pages p = MakePages();
    Frames();
    // Holds a pointer to a member function, so one loop can call the operations on the same
    // manager and compare what they send.
    struct Case {
        void (MenuUIManager::*op)();
        const char* method;
        const char* parameter;
    };
    const Case cases[] = {
        {&MenuUIManager::PlayMainMenu, "ADShowNative", "101"},
        {&MenuUIManager::BackCharacterSelection, "ADShowNative", "106"},
        {&MenuUIManager::PlayCharacterSelection, "ADShowNative", "101"},
        {&MenuUIManager::BackWeaponSelection, "ADShowNative", "106"},
        {&MenuUIManager::PlayWeaponSelection, "ADShowNative", "105"},
        {&MenuUIManager::BackLevelSelection, "ADShowNative", "106"},
        {&MenuUIManager::NoBuy, "ADShowNative", "106"},
        {&MenuUIManager::Yes, "ADShowQuit", ""},
        {&MenuUIManager::No, "ADShowNative", "106"},
        {&MenuUIManager::LogoutYes, "onLogout", ""},
        {&MenuUIManager::LogoutNo, "ADShowNative", "106"},
    };
    for (const Case& c : cases) {
        size_t before = host->commands().size();
        (p.ui->*c.op)();
        // Exactly one new command is allowed, so an operation that sends nothing or sends two is
        // caught. The test stops here on a mismatch, because Last() might then show a different
        // operation's command.
        ASSERT_EQ(host->commands().size(), before + 1) << c.method << " " << c.parameter;
        EXPECT_EQ(Last().method, c.method);
        EXPECT_EQ(Last().parameter, c.parameter);
    }
}

TEST_F(SelectionMenusTest, DialogsOpenAndClose) {
    Pages p = MakePages();
    Frames();
    p.ui->PlayExitPanel();
    EXPECT_TRUE(p.ui->exitPanel->activeSelf());
    p.ui->No();
    EXPECT_FALSE(p.ui->exitPanel->activeSelf());

    p.ui->PlayLogoutPanel();
    EXPECT_TRUE(p.ui->logoutPanel->activeSelf());
    EXPECT_EQ(Last().parameter, "101");
    p.ui->LogoutNo();
    EXPECT_FALSE(p.ui->logoutPanel->activeSelf());

    // Switched on by hand, as no manager call in this test opens them. NoBuy must close both,
    // whichever offer was showing.
    p.ui->adBuyPolicyPanel->SetActive(true);
    p.ui->adBuyGunPanel->SetActive(true);
    p.ui->NoBuy();
    EXPECT_FALSE(p.ui->adBuyPolicyPanel->activeSelf());
    EXPECT_FALSE(p.ui->adBuyGunPanel->activeSelf());
}

TEST_F(SelectionMenusTest, PlayLevelSelectionLoadsTheMissionOneSecondLater) {
    Pages p = MakePages();
    Frames();
    p.ui->PlayLevelSelection();
    EXPECT_EQ(Last().parameter, "102") << "the load advert comes first";
    EXPECT_TRUE(p.ui->loading->activeSelf());
    // 0.9 s lies before the one second delay and 1.1 s after it. The "144" advert marks the moment
    // the delay runs out.
    Run(0.9);
    EXPECT_EQ(Count("ADShowNative", "144"), 0);
    Run(0.2);
    EXPECT_EQ(Count("ADShowNative", "144"), 1);
    Frames(5);
    // Comparing the whole list also shows that the mission was loaded once and nothing else was.
    EXPECT_EQ(loaded, (std::vector<std::string>{"GamePlay"}));
}
